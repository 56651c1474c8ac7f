/*
 * Review dialog for the project's ParGen, LoRaWAN access and SNMP manager files, showing the
 * data-array picture, the findings list and the uplink airtime table. FormShow runs the review and
 * keeps the result in review_, whose address DataArray holds, then refills both tables. It runs on
 * each show the program requests, on Refresh and after a finding is clicked. Set_Lang sets every
 * text and refills the tables from whatever review_ holds, so the constructor's call fills them
 * before any review has run. Clicking a finding passes its table and first row to openTable.
 */
#include "review/ui/UReview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "review/ReviewTexts.h"
#include "review/ui/DataArrayView.h"
#include "text/LoadMessages.h"
#include "ui/TitleBand.h"
#include "ui/Widgets.h"

namespace quorvel {

namespace {

constexpr QSize kInitialSize(1240, 880);
// Both roles are Qt::UserRole, but they are used in different tables, so they do not clash.
constexpr int kDailyValueRole = Qt::UserRole;  // airtime a day in seconds, for the bar
constexpr int kFindingRole = Qt::UserRole;     // index of the finding an item shows
// The row count above which findings are no longer wrapped.
constexpr int kWrappedFindings = 1000;

const QColor kBar(0x9C, 0xC3, 0xEE);
const QColor kBarOver(0xF2, 0xA8, 0xA1);

struct LimitStyle {
    review::FindingKind kind;
    QColor colour;
};
const LimitStyle kLimitStyles[] = {
    {review::FindingKind::DutyCycle, QColor(0xD6, 0x2D, 0x20)},
    {review::FindingKind::FairUse, QColor(0x8E, 0x44, 0xAD)},
};

// The colour of a limit kind, looked up in kLimitStyles by its kind.
QColor limitColour(review::FindingKind kind) {
    return std::ranges::find(kLimitStyles, kind, &LimitStyle::kind)->colour;
}

// Airtime-a-day cells: a bar on the scale of the largest limit or total, the limits drawn as
// lines, the value on top.
class DailyBarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The seconds that fill the whole cell, set by showAirtime; 1 until then.
    double scale = 1;
    // The limits drawn as lines and checked to pick the over colour.
    std::vector<review::DailyLimit> limits;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The text is taken out before the style draws the cell, so the style draws only the
        // background and selection. The text goes on top of the bar at the end.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const QRectF area = QRectF(opt.rect).adjusted(3, 4, -3, -4);
        const QVariant value = index.data(kDailyValueRole);
        painter->save();
        // Cells without a daily value get no bar, only the limit lines.
        if (value.isValid()) {
            const double seconds = value.toDouble();
            // Passing any one limit turns the bar to the over colour.
            const bool over =
                std::ranges::any_of(limits, [seconds](const auto& l) { return seconds > l.seconds; });
            // The bar width is seconds / scale, capped at the full cell: with a scale of 44, 22 s
            // fills half the cell.
            painter->fillRect(
                QRectF(area.left(), area.top(), area.width() * std::min(1.0, seconds / scale), area.height()),
                over ? kBarOver : kBar);
        }
        for (const review::DailyLimit& limit : limits) {
            // Each limit is drawn at its own position on the same scale as the bar.
            const double x = area.left() + area.width() * std::min(1.0, limit.seconds / scale);
            painter->setPen(QPen(limitColour(limit.kind), 2));
            painter->drawLine(QPointF(x, opt.rect.top()), QPointF(x, opt.rect.bottom()));
        }
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->setFont(opt.font);
        painter->drawText(QRectF(opt.rect).adjusted(4, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        painter->restore();
    }
};

// A group box holding the content and an optional widget below it, with 8-pixel margins; Set_Lang
// sets its title.
QGroupBox* group(QWidget* parent, const char* name, QWidget* content, QWidget* below = nullptr) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content);
    if (below) layout->addWidget(below);
    return box;
}

// The same forms as the text report: fixed decimals, or "-" when absent.
QString optionalText(const std::optional<double>& value, int decimals) {
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

template <typename T>
QString optionalText(const std::optional<T>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// Titles of the airtime table, in column order (the start byte is left to the reports: N names
// the rule, and the columns must fit beside the findings).
constexpr int kAirtimeTitles[] = {review::text::kRowColumn,      review::text::kBytesColumn,
                                  review::text::kDataRateColumn, review::text::kPeriodColumn,
                                  review::text::kAirtimeColumn,  review::text::kPerDayColumn,
                                  review::text::kDailyColumn};
// The index of kDailyColumn in kAirtimeTitles; the bar delegate and the total row depend on it.
constexpr int kDailyColumn = 6;
// The minimum width of the daily column, so the bars stay readable.
constexpr int kBarWidth = 150;

}  // namespace

TFReview::TFReview(const Program& program, const StringTable& texts, Messages& messages, QWidget* parent)
    : QDialog(parent), program_(program), texts_(texts), messages_(messages) {
    setObjectName(QStringLiteral("TFReview"));
    resize(kInitialSize);
    setSizeGripEnabled(true);

    const TitleBand title = makeTitleBand(this, kInitialSize.width(), kTitleBandHeight);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    // The parent of the title labels is the band placed at the top of the root layout.
    QWidget* band = L_SW_Code->parentWidget();
    band->setFixedHeight(kTitleBandHeight);

    DataArray = new review::DataArrayView(texts_, this);
    DataArray->setObjectName(QStringLiteral("DataArray"));

    LV_Findings = new QTableWidget(this);
    LV_Findings->setObjectName(QStringLiteral("LV_Findings"));
    // The three columns are table, rows and message.
    LV_Findings->setColumnCount(3);
    LV_Findings->verticalHeader()->hide();
    LV_Findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Findings->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Findings->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Findings->setAlternatingRowColors(true);
    LV_Findings->setShowGrid(false);
    LV_Findings->setWordWrap(true);
    LV_Findings->horizontalHeader()->setStretchLastSection(true);
    LV_Findings->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapped messages take their height from the width their column has now.
    connect(LV_Findings->horizontalHeader(), &QHeaderView::sectionResized, this, &TFReview::fitFindingRows);
    // Only items that show a finding carry its index. The no-findings row carries none, so
    // clicking it does nothing.
    connect(LV_Findings, &QTableWidget::cellClicked, this, [this](int row, int) {
        const QVariant index = LV_Findings->item(row, 0)->data(kFindingRole);
        if (index.isValid()) FindingClick(index.toInt());
    });

    ACG_Airtime = new QTableWidget(this);
    ACG_Airtime->setObjectName(QStringLiteral("ACG_Airtime"));
    ACG_Airtime->setColumnCount(static_cast<int>(std::size(kAirtimeTitles)));
    ACG_Airtime->verticalHeader()->hide();
    ACG_Airtime->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_Airtime->setSelectionBehavior(QAbstractItemView::SelectRows);
    ACG_Airtime->setAlternatingRowColors(true);
    ACG_Airtime->horizontalHeader()->setStretchLastSection(true);
    // A fixed row height: the font height plus 8 pixels.
    ACG_Airtime->verticalHeader()->setDefaultSectionSize(ACG_Airtime->fontMetrics().height() + 8);
    // The table owns the delegate. showAirtime fetches it back to set its scale and limits.
    ACG_Airtime->setItemDelegateForColumn(kDailyColumn, new DailyBarDelegate(ACG_Airtime));

    L_Limits = makeLabel(this, "L_Limits", QPoint());
    // Rich text, so showAirtime can colour each limit's marker.
    L_Limits->setTextFormat(Qt::RichText);

    // The button row's layout places the buttons; they keep at least the shared dialog size.
    Btn_Refresh = makeButton(this, "Btn_Refresh", QRect(QPoint(), kDialogButtonSize));
    Btn_Refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(Btn_Refresh, &QPushButton::clicked, this, &TFReview::Btn_RefreshClick);
    Btn_Close = makeButton(this, "Btn_Close", QRect(QPoint(), kDialogButtonSize));
    Btn_Close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Close rejects the dialog.
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {Btn_Refresh, Btn_Close}) b->setMinimumSize(kDialogButtonSize);

    GB_DataArray = group(this, "GB_DataArray", DataArray);
    GB_Findings = group(this, "GB_Findings", LV_Findings);
    GB_Airtime = group(this, "GB_Airtime", ACG_Airtime, L_Limits);

    auto* lower = new QHBoxLayout;
    lower->addWidget(GB_Findings, 1);
    lower->addWidget(GB_Airtime, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Refresh);
    buttons->addWidget(Btn_Close);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(10, 8, 10, 10);
    // The data array takes 5 parts of the height, and the findings and airtime row takes 4.
    content->addWidget(GB_DataArray, 5);
    content->addLayout(lower, 4);
    content->addLayout(buttons);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(band);
    root->addLayout(content, 1);

    Set_Lang();
}

void TFReview::Set_Lang() {
    setWindowTitle(texts_[review::text::kReview]);
    L_SW_Desc->setText(texts_[review::text::kReviewHint]);
    GB_DataArray->setTitle(texts_[review::text::kDataArray]);
    GB_Findings->setTitle(texts_[review::text::kFindings]);
    GB_Airtime->setTitle(texts_[review::text::kAirtime]);
    LV_Findings->setHorizontalHeaderLabels({texts_[review::text::kTableColumn],
                                            texts_[review::text::kRowsColumn],
                                            texts_[review::text::kFindingColumn]});
    QStringList titles;
    for (const int t : kAirtimeTitles) titles << texts_[t];
    ACG_Airtime->setHorizontalHeaderLabels(titles);
    Btn_Refresh->setText(texts_[review::text::kRefresh]);
    Btn_Close->setText(texts_[review::text::kClose]);
    // The tables are refilled so their texts follow the language.
    showFindings();
    showAirtime();
    DataArray->update();
}

void TFReview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, which come from the window system, keep the current review. Only shows
    // the program requests re-read the files.
    if (!event->spontaneous()) FormShow();
}

void TFReview::FormShow() {
    review_ =
        review::reviewFiles(program_.file(ProjectFile::ParGen), program_.file(ProjectFile::LoRaWAN_SetAccess),
                            program_.file(ProjectFile::SNMP_Manager), texts_);
    // The error is reported, but the review is still stored and shown.
    if (review_.error) messages_.error(unreadableFileMessage(texts_, review_.error->message()));
    // DataArray keeps the address of review_, which lives as long as the dialog.
    DataArray->setReview(&review_);
    showFindings();
    showAirtime();
}

void TFReview::Btn_RefreshClick() { FormShow(); }

void TFReview::FindingClick(int index) {
    // Ignores an index that is not in the current findings.
    if (index < 0 || index >= std::ssize(review_.findings)) return;
    // A copy, not a reference into review_, which FormShow below replaces.
    const review::Finding finding = review_.findings[static_cast<size_t>(index)];
    // openTable may be unset. A finding without rows opens its table at row 0.
    if (openTable) openTable(finding.table, finding.rows.empty() ? 0 : finding.rows.front());
    // The table may have been changed and saved meanwhile.
    FormShow();
}

void TFReview::showFindings() {
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon information = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const std::vector<review::Finding>& findings = review_.findings;
    // The placeholder row appears only when there are no findings and no error, so an unreadable
    // file leaves the list empty.
    const bool none = findings.empty() && !review_.error;
    LV_Findings->setRowCount(none ? 1 : static_cast<int>(findings.size()));
    const auto put = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        LV_Findings->setItem(row, column, item);
        return item;
    };
    for (int i = 0; i < std::ssize(findings); ++i) {
        const review::Finding& f = findings[static_cast<size_t>(i)];
        QStringList rows;
        for (const int row : f.rows) rows << QString::number(row);
        QTableWidgetItem* table = put(i, 0, review::tableTitle(f.table, texts_));
        const bool isWarning = f.severity == review::Severity::Warning;
        table->setIcon(isWarning ? warning : information);
        table->setToolTip(texts_[isWarning ? review::text::kWarning : review::text::kInformation]);
        // The finding's index, which the cellClicked handler reads from column 0.
        table->setData(kFindingRole, i);
        put(i, 1, rows.join(QStringLiteral(", ")));
        // The tooltip holds the whole message, which matters once rows stop wrapping.
        put(i, 2, f.message)->setToolTip(f.message);
    }
    if (none) {
        put(0, 0, QString());
        put(0, 1, QString());
        put(0, 2, texts_[review::text::kNoFindings]);
    }
    // The table and rows columns fit their contents, and the message column stretches as the last
    // section.
    LV_Findings->resizeColumnToContents(0);
    LV_Findings->resizeColumnToContents(1);
    // Clears the current cell, so no row appears selected after a refill.
    LV_Findings->setCurrentCell(-1, -1);
    fitFindingRows();
}

// Runs after every refill and on every column resize.
void TFReview::fitFindingRows() {
    // Fitting every row lays out every message: beyond a long list the rows stay one line high and
    // the tooltip holds the whole message.
    const bool wrap = LV_Findings->rowCount() <= kWrappedFindings;
    LV_Findings->setWordWrap(wrap);
    if (wrap) LV_Findings->resizeRowsToContents();
}

void TFReview::showAirtime() {
    const std::vector<review::UplinkAirtime>& uplinks = review_.uplinks;
    // One row per uplink plus the total row.
    ACG_Airtime->setRowCount(static_cast<int>(uplinks.size()) + 1);
    const auto put = [this](int row, int column, const QString& text, Qt::Alignment align = Qt::AlignRight) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        ACG_Airtime->setItem(row, column, item);
        return item;
    };
    for (int r = 0; r < std::ssize(uplinks); ++r) {
        const review::UplinkAirtime& a = uplinks[static_cast<size_t>(r)];
        const QString cells[] = {QString::number(a.row),          QString::number(a.bytes),
                                 QString::number(a.dataRate),     optionalText(a.period),
                                 optionalText(a.airtimeMs, 3),    optionalText(a.perDay),
                                 optionalText(a.secondsPerDay, 2)};
        static_assert(std::size(cells) == std::size(kAirtimeTitles));
        for (int c = 0; c < std::ssize(cells); ++c) put(r, c, cells[c]);
        // Only rows with a daily value carry it, and the delegate draws a bar only for those.
        if (a.secondsPerDay) ACG_Airtime->item(r, kDailyColumn)->setData(kDailyValueRole, *a.secondsPerDay);
    }
    const int totalRow = static_cast<int>(uplinks.size());
    // Every cell of the total row up to the daily column gets an item, which the bold loop below
    // needs.
    for (int c = 0; c < kDailyColumn; ++c) put(totalRow, c, QString());
    // Replaces the empty item in column 0 with the left-aligned total label.
    put(totalRow, 0, texts_[review::text::kTotal], Qt::AlignLeft);
    QTableWidgetItem* total = put(totalRow, kDailyColumn, optionalText(review_.timerSecondsPerDay, 2));
    if (review_.timerSecondsPerDay) total->setData(kDailyValueRole, *review_.timerSecondsPerDay);
    for (int c = 0; c <= kDailyColumn; ++c) {
        QFont bold = ACG_Airtime->item(totalRow, c)->font();
        bold.setBold(true);
        ACG_Airtime->item(totalRow, c)->setFont(bold);
    }

    // The bars share one scale: the largest limit or the total, whichever is larger.
    auto* delegate = static_cast<DailyBarDelegate*>(ACG_Airtime->itemDelegateForColumn(kDailyColumn));
    delegate->limits = review_.limits;
    // For example, a total of 40 s and limits of 36 and 30 s give a scale of 44. The total's bar
    // then ends at 91 % of the cell and the 36 s line at 82 %. With no total and no limits, the
    // scale stays 1.
    double scale = review_.timerSecondsPerDay.value_or(0.0);
    for (const review::DailyLimit& l : review_.limits) scale = std::max(scale, l.seconds);
    // The extra 10 % keeps the largest bar or line inside the cell.
    delegate->scale = scale > 0 ? scale * 1.1 : 1.0;

    QStringList lines;
    for (const review::DailyLimit& l : review_.limits) {
        // Each limit becomes a marker in its own colour followed by its text, escaped for the
        // rich-text label.
        lines << QStringLiteral("<span style=\"color:%1\">&#9646;</span> %2")
                     .arg(limitColour(l.kind).name(), texts_[l.text].toHtmlEscaped());
    }
    L_Limits->setText(lines.join(QStringLiteral("<br>")));
    // Hidden when no limit applies.
    L_Limits->setVisible(!lines.isEmpty());
    ACG_Airtime->resizeColumnsToContents();
    // The columns fit their contents, but the daily column keeps at least kBarWidth.
    ACG_Airtime->setColumnWidth(kDailyColumn, std::max(kBarWidth, ACG_Airtime->columnWidth(kDailyColumn)));
    // Repaints the bars, since a new scale alone changes no item.
    ACG_Airtime->viewport()->update();
}

}  // namespace quorvel
