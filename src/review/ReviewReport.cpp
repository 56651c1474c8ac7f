/*
 * Turns a Review into the two outputs of the command line. reviewJson builds one JSON object of
 * findings, per-uplink airtime and the timer total. reviewText lays out the same data as aligned
 * text columns with translated titles. Absent optional values become null in JSON and "-" in text,
 * and both outputs use 3 decimals for airtime and 2 for daily seconds.
 */
#include "review/ReviewReport.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "review/ReviewTexts.h"
#include "text/StringTable.h"

namespace quorvel::review {

namespace {

// Rounds half away from zero at the given place: rounded(12.3456, 3) scales to 12345.6, rounds to
// 12346 and divides back to 12.346.
double rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Integral values go through double, because JSON numbers are doubles.
template <typename T>
QJsonValue orNull(const std::optional<T>& value) {
    return value ? QJsonValue(static_cast<double>(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<double>& value, int decimals) {
    return value ? QJsonValue(rounded(*value, decimals)) : QJsonValue(QJsonValue::Null);
}

constexpr int kAirtimeDecimals = 3;
constexpr int kDailyDecimals = 2;

// Fixed-point with the given decimals, so 1.5 with 3 decimals prints as "1.500".
QString textOf(const std::optional<double>& value, int decimals) {
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

// Integers print without decimals: a period of 600 stays "600".
template <typename T>
QString textOf(const std::optional<T>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// Columns padded to their widest cell, two blanks apart.
QString tableText(const std::vector<QStringList>& rows) {
    // Widths grow to the longest row's cell count, so rows of different lengths are allowed.
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        widths.resize(std::max<size_t>(widths.size(), static_cast<size_t>(row.size())));
        for (qsizetype i = 0; i < row.size(); ++i) {
            widths[static_cast<size_t>(i)] = std::max(widths[static_cast<size_t>(i)], row[i].size());
        }
    }
    QString out;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Every cell but the last is padded to its column width plus two blanks, and the last
            // is left as it is. With widths 3 and 2, the row "a", "bb" becomes "a    bb".
            line += i + 1 < row.size() ? row[i].leftJustified(widths[static_cast<size_t>(i)] + 2) : row[i];
        }
        // Trimming drops the padding that a row leaves when its trailing cells are empty.
        out += line.trimmed() + u'\n';
    }
    return out;
}

}  // namespace

QJsonObject reviewJson(const Review& review) {
    QJsonArray findings;
    for (const Finding& f : review.findings) {
        QJsonArray rows;
        for (const int row : f.rows) rows.append(row);
        // Severity, kind and table are written by their fixed names, untranslated, unlike the text
        // report, which uses the table's title.
        findings.append(
            QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(kindName(f.kind))},
                        {QStringLiteral("severity"), QString::fromLatin1(severityName(f.severity))},
                        {QStringLiteral("table"), QString::fromLatin1(tableName(f.table))},
                        {QStringLiteral("rows"), rows},
                        {QStringLiteral("field"), f.field},
                        {QStringLiteral("message"), f.message}});
    }
    QJsonArray uplinks;
    for (const UplinkAirtime& a : review.uplinks) {
        uplinks.append(
            QJsonObject{{QStringLiteral("row"), a.row},
                        {QStringLiteral("start"), static_cast<double>(a.start)},
                        {QStringLiteral("bytes"), static_cast<double>(a.bytes)},
                        {QStringLiteral("period_s"), orNull(a.period)},
                        {QStringLiteral("data_rate"), a.dataRate},
                        {QStringLiteral("airtime_ms"), orNull(a.airtimeMs, kAirtimeDecimals)},
                        {QStringLiteral("per_day"), orNull(a.perDay)},
                        {QStringLiteral("airtime_s_per_day"), orNull(a.secondsPerDay, kDailyDecimals)}});
    }
    return {{QStringLiteral("findings"), findings},
            {QStringLiteral("uplinks"), uplinks},
            {QStringLiteral("timer_airtime_s_per_day"), orNull(review.timerSecondsPerDay, kDailyDecimals)}};
}

QString reviewText(const Review& review, const StringTable& texts) {
    QString out = texts[text::kFindings] + u'\n';
    std::vector<QStringList> findings;
    for (const Finding& f : review.findings) {
        QStringList rows;
        for (const int row : f.rows) rows << QString::number(row);
        // The table's translated title followed by the finding's rows when it has any, for example
        // "LoRaWAN Uplink 3, 7:".
        QString where = tableTitle(f.table, texts);
        if (!rows.isEmpty()) where += u' ' + rows.join(QStringLiteral(", "));
        findings.push_back({QString::fromLatin1(severityName(f.severity)),
                            QString::fromLatin1(kindName(f.kind)), where + u':', f.message});
    }
    // An empty list prints the no-findings line instead of a table.
    out += findings.empty() ? texts[text::kNoFindings] + u'\n' : tableText(findings);

    out += u'\n' + texts[text::kAirtime] + u'\n';
    std::vector<QStringList> table;
    QStringList titles;
    for (const int title :
         {text::kRowColumn, text::kStartColumn, text::kBytesColumn, text::kDataRateColumn,
          text::kPeriodColumn, text::kAirtimeColumn, text::kPerDayColumn, text::kDailyColumn}) {
        titles << texts[title];
    }
    // The title row is part of the table, so the column widths account for it.
    table.push_back(titles);
    for (const UplinkAirtime& a : review.uplinks) {
        table.push_back({QString::number(a.row), QString::number(a.start), QString::number(a.bytes),
                         QString::number(a.dataRate), textOf(a.period), textOf(a.airtimeMs, kAirtimeDecimals),
                         textOf(a.perDay), textOf(a.secondsPerDay, kDailyDecimals)});
    }
    // Seven empty cells, with the total label in the first. Appending the total makes it the
    // eighth cell, under the daily-airtime title.
    QStringList total(titles.size() - 1);
    total.front() = texts[text::kTotal];
    total << textOf(review.timerSecondsPerDay, kDailyDecimals);
    table.push_back(total);
    out += tableText(table);
    // Each applicable daily limit gets its own line below the table.
    for (const DailyLimit& limit : review.limits) out += texts[limit.text] + u'\n';
    return out;
}

}  // namespace quorvel::review
