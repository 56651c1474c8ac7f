/*
 * Builds the probe panel's widgets and fills its list from probe results: begin clears it and
 * sizes the progress bar, addResult inserts one line per result in row order and advances the bar,
 * end fills the bar and disables Stop. Column 0 of each line stores the row number under
 * Qt::UserRole, which rowOfLine reads back for the double-click signal and for ordering.
 */
#include "agents/ui/ProbePanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "text/StringTable.h"

namespace quorvel {

namespace {

// Columns of the list: title text and width.
struct Column {
    // Index into the StringTable for the column's title; the width is in pixels.
    int title;
    int width;
};
constexpr Column kColumns[] = {{6280, 38}, {6281, 96}, {6282, 70}, {6283, 90}, {6284, 40}, {6285, 200}};

enum Text { kTitle = 6279, kStop = 6286, kClose = 6287 };

}  // namespace

ProbePanel::ProbePanel(const StringTable& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    setObjectName(QStringLiteral("ProbePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    auto* top = new QHBoxLayout;
    L_Probe = new QLabel(this);
    L_Probe->setObjectName(QStringLiteral("L_Probe"));
    QFont bold = L_Probe->font();
    bold.setBold(true);
    L_Probe->setFont(bold);
    PB_Probe = new QProgressBar(this);
    PB_Probe->setObjectName(QStringLiteral("PB_Probe"));
    Btn_StopProbe = new QPushButton(this);
    Btn_StopProbe->setObjectName(QStringLiteral("Btn_StopProbe"));
    Btn_CloseProbe = new QPushButton(this);
    Btn_CloseProbe->setObjectName(QStringLiteral("Btn_CloseProbe"));
    // With autoDefault off, neither button becomes the default button that Enter presses while it
    // has focus.
    for (QPushButton* b : {Btn_StopProbe, Btn_CloseProbe}) b->setAutoDefault(false);
    top->addWidget(L_Probe);
    top->addWidget(PB_Probe, 1);
    top->addWidget(Btn_StopProbe);
    top->addWidget(Btn_CloseProbe);
    layout->addLayout(top);

    LV_Probe = new QTableWidget(0, static_cast<int>(std::size(kColumns)), this);
    LV_Probe->setObjectName(QStringLiteral("LV_Probe"));
    LV_Probe->verticalHeader()->hide();
    LV_Probe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Probe->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Probe->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Probe->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    LV_Probe->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < LV_Probe->columnCount(); ++c) LV_Probe->setColumnWidth(c, kColumns[c].width);
    layout->addWidget(LV_Probe, 1);

    // Lines without an item yield row 0, which emits nothing.
    connect(LV_Probe, &QTableWidget::cellDoubleClicked, this, [this](int line, int) {
        if (const int row = rowOfLine(line)) emit rowActivated(row);
    });
    connect(Btn_StopProbe, &QPushButton::clicked, this, &ProbePanel::stopRequested);
    connect(Btn_CloseProbe, &QPushButton::clicked, this, &ProbePanel::closeRequested);
    // Texts are set through Set_Lang, which stays callable to relabel every caption.
    Set_Lang();
}

void ProbePanel::Set_Lang() {
    L_Probe->setText(texts_[kTitle]);
    Btn_StopProbe->setText(texts_[kStop]);
    Btn_CloseProbe->setText(texts_[kClose]);
    QStringList titles;
    for (const Column& c : kColumns) titles << texts_[c.title];
    LV_Probe->setHorizontalHeaderLabels(titles);
}

void ProbePanel::begin(int count) {
    LV_Probe->setRowCount(0);
    // At least 1, so an empty probe still gets a determinate range instead of Qt's busy range
    // 0..0.
    PB_Probe->setRange(0, std::max(count, 1));
    PB_Probe->setValue(0);
    Btn_StopProbe->setEnabled(true);
}

void ProbePanel::addResult(const agents::ProbeResult& r) {
    // Lines stay in row order whatever order the answers come in.
    int line = 0;
    while (line < LV_Probe->rowCount() && rowOfLine(line) < r.row) ++line;
    LV_Probe->insertRow(line);
    const QString fits =
        r.status == agents::ProbeStatus::Ok ? QString(r.fits ? QChar(0x2714) : QChar(0x2718)) : QString();
    const QString note = r.name.isEmpty()      ? r.message
                         : r.message.isEmpty() ? r.name
                                               : r.name + QStringLiteral(": ") + r.message;
    const QString cells[] = {
        QString::number(r.row), agents::statusName(r.status), r.agentType, r.value, fits, note};
    for (int c = 0; c < LV_Probe->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(agents::resultLine(r));
        if (c == 0) item->setData(Qt::UserRole, r.row);
        // Failed results other than skipped ones get a different foreground so they stand out.
        if (!r.good() && r.status != agents::ProbeStatus::Skipped)
            item->setForeground(QColor(0xB0, 0x20, 0x20));
        LV_Probe->setItem(line, c, item);
    }
    PB_Probe->setValue(PB_Probe->value() + 1);
}

void ProbePanel::end(bool) {
    // Requests left unreported after a stop never advance the bar, so it is filled here whether or
    // not the probe completed.
    PB_Probe->setValue(PB_Probe->maximum());
    Btn_StopProbe->setEnabled(false);
}

int ProbePanel::rowOfLine(int line) const {
    const QTableWidgetItem* item = LV_Probe->item(line, 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

}  // namespace quorvel
