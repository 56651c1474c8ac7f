#include "app/UOpenConf.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "ui/TitleBand.h"

namespace quorvel {

TFOpenConf::TFOpenConf(const Program& program, const StringTable& texts, QWidget* parent)
    : QDialog(parent), program_(program), texts_(texts) {
    setObjectName(QStringLiteral("TFOpenConf"));
    resize(377, 351);
    setMinimumSize(300, 200);
    const TitleBand title = makeTitleBand(this, 377);
    L_SW_Desc = title.L_SW_Desc;
    titleBand_ = title.L_SW_Code->parentWidget();

    // Placed by resizeEvent: the list grows with the window, the buttons keep to its corner.
    Label1 = makeChild<QLabel>(this, "Label1", QRect());
    ListBox1 = makeChild<QListWidget>(this, "ListBox1", QRect());
    Btn_OK = makeDialogButton(this, "Btn_OK", QPoint());
    Btn_Cancel = makeDialogButton(this, "Btn_Cancel", QPoint());

    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Name_Conf = item->text(); });
    connect(ListBox1, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) Name_Conf = text;
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Name_Conf = item->text();
        accept();
    });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    titleBand_->resize(w, titleBand_->height());
    Label1->setGeometry(16, 76, w - 32, 16);
    ListBox1->setGeometry(16, 94, w - 32, h - 94 - 44);
    const int buttonWidth = kDialogButtonSize.width();
    Btn_Cancel->move(w - 16 - buttonWidth, h - 36);
    Btn_OK->move(w - 16 - buttonWidth - 8 - buttonWidth, h - 36);
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(texts_[200]);
    L_SW_Desc->setText(texts_[201]);
    Label1->setText(texts_[202]);
    ListBox1->setToolTip(texts_[205]);
    Btn_OK->setText(texts_[203]);
    Btn_OK->setToolTip(texts_[206]);
    Btn_Cancel->setText(texts_[204]);
    Btn_Cancel->setToolTip(texts_[207]);
}

void TFOpenConf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening prepares the dialog; coming back from minimised keeps what the user changed.
    if (!event->spontaneous()) FormShow();
}

void TFOpenConf::FormShow() {
    Load_Existing_Configuration();
    Search_Open_Conf();
}

void TFOpenConf::Load_Existing_Configuration() {
    ListBox1->blockSignals(true);
    ListBox1->clear();
    // Sorted without regard to letter case, so "alpha" and "Beta" stand where a reader looks for
    // them; names that differ only in case keep one fixed order.
    QStringList names = QDir(program_.projectsFolder)
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    ListBox1->addItems(names);
    ListBox1->blockSignals(false);
}

void TFOpenConf::Search_Open_Conf() {
    // The active name exactly as written first: where letter case tells folders apart, "Site"
    // and "site" are two configurations. Then the first name that differs only in case.
    for (const Qt::CaseSensitivity match : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < ListBox1->count(); ++i) {
            if (ListBox1->item(i)->text().compare(program_.configurationName, match) == 0) {
                ListBox1->setCurrentRow(i);
                Name_Conf = ListBox1->item(i)->text();
                return;
            }
        }
    }
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        Name_Conf = ListBox1->item(0)->text();
    }
}

}  // namespace quorvel
