/*
 * Builds a Review from a read configuration: the data-array map, one airtime line per enabled
 * uplink with their timer total, the daily limits that apply, and then the findings. A Context
 * gathers the SNMP Get and Set rows and the merged byte covers once. Each row of kKinds names a
 * kind, its report name and severity, and a check function that reads the Context and appends
 * findings. The checks run in kKinds order, which is the order the findings are listed in. Some
 * checks read parts of the Review that are filled before any check runs.
 */
#include "review/ReviewFindings.h"

#include <algorithm>
#include <numeric>

#include "image/Image.h"
#include "review/Airtime.h"
#include "review/ReviewTexts.h"
#include "text/StringTable.h"

namespace quorvel::review {

namespace {

// Bytes first .. end - 1; 64 bits wide, since a start and a count of 65535 each end past 65535.
struct Range {
    std::uint64_t first;
    std::uint64_t end;
};

Range rangeOf(const Rule& r) { return {r.start, r.end()}; }

// Sorted, non-empty, neither overlapping nor touching.
std::vector<Range> merged(std::vector<Range> ranges) {
    // Empty ranges are dropped first, so the result holds only ranges with at least one byte.
    std::erase_if(ranges, [](const Range& r) { return r.first >= r.end; });
    std::ranges::sort(ranges, {}, &Range::first);
    std::vector<Range> out;
    for (const Range& r : ranges) {
        // The `<=` also joins ranges that only touch: [10,12) and [12,15) become [10,15). This
        // keeps both starts and ends strictly increasing, which the search in uncovered relies on.
        if (!out.empty() && r.first <= out.back().end) {
            out.back().end = std::max(out.back().end, r.end);
        } else {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<Range> coverOf(std::initializer_list<const std::vector<const Rule*>*> groups) {
    std::vector<Range> ranges;
    for (const auto* group : groups) {
        for (const Rule* r : *group) ranges.push_back(rangeOf(*r));
    }
    return merged(std::move(ranges));
}

// The parts of `r` outside the merged `cover`.
std::vector<Range> uncovered(Range r, const std::vector<Range>& cover) {
    std::vector<Range> out;
    std::uint64_t next = r.first;
    // Example: r = [5,20) against the cover [0,8), [10,12), [15,30). The search lands on [0,8) and
    // next becomes 8. [10,12) adds [8,10) and next becomes 12. [15,30) adds [12,15) and next
    // becomes 30, so nothing remains after the loop.
    auto it =
        std::ranges::lower_bound(cover, r.first + 1, {}, &Range::end);  // first cover ending after r.first
    for (; it != cover.end() && it->first < r.end; ++it) {
        if (it->first > next) out.push_back({next, it->first});
        next = std::max(next, it->end);
    }
    if (next < r.end) out.push_back({next, r.end});
    return out;
}

std::optional<Range> intersection(Range a, Range b) {
    const Range r{std::max(a.first, b.first), std::min(a.end, b.end)};
    // Ranges that only touch share no byte: [5,10) and [10,12) give none.
    return r.first < r.end ? std::optional<Range>(r) : std::nullopt;
}

// "10-11, 20": the bytes of each range, as the data array numbers them.
QString bytesText(const std::vector<Range>& ranges) {
    QStringList parts;
    for (const Range& r : ranges) {
        // A one-byte range prints one number; a longer one prints first and last inclusive. So
        // [10,12) and [20,21) read "10-11, 20".
        parts << (r.end - r.first == 1 ? QString::number(r.first)
                                       : QStringLiteral("%1-%2").arg(r.first).arg(r.end - 1));
    }
    return parts.join(QStringLiteral(", "));
}

QString rowsText(const std::vector<int>& rows) {
    QStringList parts;
    for (const int row : rows) parts << QString::number(row);
    return parts.join(QStringLiteral(", "));
}

template <typename Integer>
QString number(Integer n) {
    return QString::number(n);
}
// Two decimals, as in "88.84".
QString seconds(double s) { return QString::number(s, 'f', 2); }

// What every check sees: the configuration, its airtime, and the rows grouped by what they do.
struct Context {
    const Configuration& c;
    const StringTable& texts;
    const Review& review;
    std::vector<const Rule*> gets;
    std::vector<const Rule*> sets;
    std::vector<Range> writerCover;  // enabled SNMP Get rows and downlinks
    std::vector<Range> uplinkCover;
};

// Declared ahead because Check takes a KindInfo, while KindInfo holds a Check.
struct KindInfo;
using Check = void (*)(const Context&, const KindInfo&, std::vector<Finding>&);

struct KindInfo {
    FindingKind kind;
    const char* name;
    Severity severity;
    Check check;
};

// The severity is taken from the kind's row, so a finding always carries the severity kKinds gives
// its kind.
void add(std::vector<Finding>& out, const KindInfo& k, Table table, std::vector<int> rows, QString message,
         QString field = {}) {
    out.push_back({.kind = k.kind,
                   .severity = k.severity,
                   .table = table,
                   .rows = std::move(rows),
                   .field = std::move(field),
                   .message = std::move(message)});
}

void snmpOverlap(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // This sorts a copy, so x.gets keeps file order for the later checks. stable_sort keeps file
    // order among rows with the same start.
    std::vector<const Rule*> gets = x.gets;
    std::ranges::stable_sort(gets, {}, &Rule::start);
    struct Pair {
        int first;
        int second;
        Range bytes;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < gets.size(); ++i) {
        // Sorted by start: every later row that starts before this one ends overlaps it.
        for (size_t j = i + 1; j < gets.size() && gets[j]->start < gets[i]->end(); ++j) {
            const std::optional<Range> common = intersection(rangeOf(*gets[i]), rangeOf(*gets[j]));
            // A row with no bytes can pass the loop test but shares nothing, so it forms no pair.
            if (!common) continue;
            // The lower N is stored first, so each pair is kept once, whichever row sorted first.
            pairs.push_back(
                {std::min(gets[i]->row, gets[j]->row), std::max(gets[i]->row, gets[j]->row), *common});
        }
    }
    // Findings come out ordered by the lower N, then by the higher.
    std::ranges::sort(pairs, {}, [](const Pair& p) { return std::pair(p.first, p.second); });
    for (const Pair& p : pairs) {
        add(out, k, Table::Snmp, {p.first, p.second},
            x.texts[text::kSnmpOverlap].arg(number(p.first), number(p.second), bytesText({p.bytes})));
    }
}

void outsideArray(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    for (const std::vector<Rule>* rules : {&x.c.uplinks, &x.c.downlinks, &x.c.snmp}) {
        for (const Rule& r : *rules) {
            // Rows without bytes are skipped. A row ending past the array is reported with its
            // whole range, not only the part outside.
            if (r.count == 0 || r.end() <= kDataArrayBytes) continue;
            add(out, k, r.table, {r.row},
                x.texts[text::kOutsideArray].arg(number(r.row), bytesText({rangeOf(r)})));
        }
    }
}

void noTrigger(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    for (const std::vector<Rule>* rules : {&x.c.uplinks, &x.c.snmp}) {
        for (const Rule& r : *rules) {
            // Uplinks and SNMP Get and Set requests fire only by their triggers.
            if (r.triggers != 0 || (r.table == Table::Snmp && r.mode == SnmpMode::Other)) continue;
            add(out, k, r.table, {r.row}, x.texts[text::kNoTrigger].arg(number(r.row)));
        }
    }
}

// Any code unit up to 32 counts as blank: space, tab, line breaks and the other control
// characters.
bool isBlank(QChar ch) { return ch.unicode() <= 32; }
bool isHexDigit(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void keyLength(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    for (const KeyField& key : x.c.keys) {
        QString digits = key.value;
        // The length is judged after blanks are removed, so "00 11" counts as four digits. The
        // message gives the expected count, the count found, and how many of those are
        // hexadecimal.
        digits.removeIf(isBlank);
        const auto hex = std::ranges::count_if(digits, isHexDigit);
        if (digits.size() == key.digits && hex == digits.size()) continue;
        add(out, k, Table::Parameters, {},
            x.texts[text::kKeyLength].arg(x.texts[key.label], number(key.digits), number(digits.size()),
                                          number(hex)),
            QString::fromLatin1(key.element));
    }
}

// The image stores 0 for every pair of characters that is not two hexadecimal digits.
void keyBlanks(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    for (const KeyField& key : x.c.keys) {
        // A key of the right length written with spaces passes keyLength but is still reported
        // here.
        if (std::ranges::none_of(key.value, isBlank)) continue;
        add(out, k, Table::Parameters, {}, x.texts[text::kKeyBlanks].arg(x.texts[key.label]),
            QString::fromLatin1(key.element));
    }
}

QString bandName(const lora::Band& band) {
    return QString::fromUtf16(band.name.data(), static_cast<qsizetype>(band.name.size()));
}

void unknownDataRate(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // A set rate means the data rate was found in the band's table. This check expects x.c.band to
    // be set.
    if (x.c.rate) return;
    add(out, k, Table::Parameters, {},
        x.texts[text::kUnknownDataRate].arg(number(x.c.dataRate), bandName(*x.c.band)),
        QStringLiteral("LoRa_DataRate"));
}

// Uplinks whose payload (bytes + 2) exceeds what `rate` carries.
void uplinksBeyond(const Context& x, const KindInfo& k, const lora::DataRateItem& rate, int text,
                   std::vector<Finding>& out) {
    for (const Rule& r : x.c.uplinks) {
        // Example with a maximum of 51: a rule of 50 bytes needs 52 and is reported, while 49
        // bytes need exactly 51 and fit.
        const std::int64_t payload = applicationPayload(r.count);
        if (payload <= rate.maxPayload) continue;
        add(out, k, Table::Uplink, {r.row},
            x.texts[text].arg(number(r.row), number(payload), number(rate.number), number(rate.maxPayload)));
    }
}

void payloadSize(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    if (x.c.rate) uplinksBeyond(x, k, *x.c.rate, text::kPayloadSize, out);
}

// The network lowers the rate down to the band's first, slowest data rate.
void adrPayload(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // This runs only with adaptive data rate on. front() expects the band to list at least one
    // data rate.
    if (x.c.adaptiveDataRate) uplinksBeyond(x, k, x.c.band->dataRates.front(), text::kAdrPayload, out);
}

void tooManyRows(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    struct Limit {
        const std::optional<int>& overflow;
        Table table;
        ImageTable imageTable;
        int rows;
    };
    const Limit limits[] = {
        {x.c.uplinkOverflow, Table::Uplink, ImageTable::Uplink, image::kLoRaWANTableRows},
        {x.c.downlinkOverflow, Table::Downlink, ImageTable::Downlink, image::kLoRaWANTableRows},
        {x.c.snmpOverflow, Table::Snmp, ImageTable::Snmp, image::kSnmpRecords},
    };
    for (const Limit& l : limits) {
        // The optional holds the N reported for a table with too many rows; none means the table
        // fits.
        if (!l.overflow) continue;
        // A refused BuildResult is filled only so that buildErrorText words this finding as the
        // build's own TooManyRows error, naming the table and its row limit.
        BuildResult refused;
        refused.status = BuildStatus::TooManyRows;
        refused.table = l.imageTable;
        refused.limit = l.rows;
        add(out, k, l.table, {*l.overflow}, buildErrorText(refused, x.texts));
    }
}

std::vector<int> timerRows(const Review& review) {
    std::vector<int> rows;
    for (const UplinkAirtime& a : review.uplinks) {
        // Only rules with positive timer airtime are kept. A period longer than a day gives 0
        // sends, hence 0 seconds, and is left out.
        if (a.secondsPerDay && *a.secondsPerDay > 0) rows.push_back(a.row);
    }
    std::ranges::sort(rows);
    return rows;
}

// Both daily limits: the timer airtime of all uplinks above the limit, where the limit applies.
void dailyLimit(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // DutyCycle and FairUse both use this check, and k.kind picks the matching entry of
    // review.limits. Nothing is reported when that limit does not apply, when the total is
    // unknown, or when the total does not exceed the limit. Example: one rule every 60 s at 61.70
    // ms makes 1440 × 0.0617 ≈ 88.84 s, above the 30 s fair-use limit but under 864 s.
    const auto limit = std::ranges::find(x.review.limits, k.kind, &DailyLimit::kind);
    if (limit == x.review.limits.end() || !x.review.timerSecondsPerDay) return;
    if (*x.review.timerSecondsPerDay <= limit->seconds) return;
    const int message = k.kind == FindingKind::DutyCycle ? text::kDutyCycle : text::kFairUse;
    add(out, k, Table::Uplink, timerRows(x.review),
        x.texts[message].arg(seconds(*x.review.timerSecondsPerDay)));
}

void downlinkOverGet(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    for (const Rule& d : x.c.downlinks) {
        std::vector<int> rows;
        std::vector<Range> common;
        for (const Rule* g : x.gets) {
            // Each overlapping Get row adds its N and the shared bytes. The bytes are merged, so
            // overlaps between Get rows appear once in the message.
            if (const std::optional<Range> r = intersection(rangeOf(d), rangeOf(*g))) {
                rows.push_back(g->row);
                common.push_back(*r);
            }
        }
        if (rows.empty()) continue;
        // Sorted so that N is ascending, as Finding.rows expects.
        std::ranges::sort(rows);
        add(out, k, Table::Downlink, {d.row},
            x.texts[text::kDownlinkOverGet].arg(number(d.row), bytesText(merged(std::move(common))),
                                                rowsText(rows)));
    }
}

// Rows whose bytes are partly or wholly outside `cover`.
void uncoveredRows(const Context& x, const KindInfo& k, const std::vector<const Rule*>& rules,
                   const std::vector<Range>& cover, int text, std::vector<Finding>& out) {
    for (const Rule* r : rules) {
        // Any byte of the row outside the merged cover counts as missing. A fully covered row, or
        // one without bytes, gives no finding.
        const std::vector<Range> missing = uncovered(rangeOf(*r), cover);
        if (missing.empty()) continue;
        add(out, k, r->table, {r->row}, x.texts[text].arg(number(r->row), bytesText(missing)));
    }
}

// The pointers refer into `rules` and stay usable only while that vector is neither resized nor
// destroyed.
std::vector<const Rule*> pointers(const std::vector<Rule>& rules) {
    std::vector<const Rule*> out;
    for (const Rule& r : rules) out.push_back(&r);
    return out;
}

void uplinkUnfed(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // Uplink bytes that no Get row or downlink writes.
    uncoveredRows(x, k, pointers(x.c.uplinks), x.writerCover, text::kUplinkUnfed, out);
}

void getUnsent(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // Get-row bytes that no uplink sends.
    uncoveredRows(x, k, x.gets, x.uplinkCover, text::kGetUnsent, out);
}

void setUnfed(const Context& x, const KindInfo& k, std::vector<Finding>& out) {
    // Set-row bytes that no Get row or downlink writes.
    uncoveredRows(x, k, x.sets, x.writerCover, text::kSetUnfed, out);
}

// Every finding kind with its report name and severity, in the order the review lists them.
constexpr KindInfo kKinds[] = {
    {FindingKind::SnmpOverlap, "snmp-overlap", Severity::Warning, &snmpOverlap},
    {FindingKind::OutsideArray, "outside-array", Severity::Warning, &outsideArray},
    {FindingKind::NoTrigger, "no-trigger", Severity::Warning, &noTrigger},
    {FindingKind::KeyLength, "key-length", Severity::Warning, &keyLength},
    {FindingKind::KeyBlanks, "key-blanks", Severity::Warning, &keyBlanks},
    {FindingKind::UnknownDataRate, "unknown-data-rate", Severity::Warning, &unknownDataRate},
    {FindingKind::PayloadSize, "payload-size", Severity::Warning, &payloadSize},
    {FindingKind::AdrPayload, "adr-payload", Severity::Warning, &adrPayload},
    {FindingKind::TooManyRows, "too-many-rows", Severity::Warning, &tooManyRows},
    {FindingKind::DutyCycle, "duty-cycle", Severity::Warning, &dailyLimit},
    {FindingKind::FairUse, "fair-use", Severity::Info, &dailyLimit},
    {FindingKind::DownlinkOverGet, "downlink-over-get", Severity::Warning, &downlinkOverGet},
    {FindingKind::UplinkUnfed, "uplink-unfed", Severity::Warning, &uplinkUnfed},
    {FindingKind::GetUnsent, "get-unsent", Severity::Info, &getUnsent},
    {FindingKind::SetUnfed, "set-unfed", Severity::Info, &setUnfed},
};

const KindInfo& infoOf(FindingKind kind) { return *std::ranges::find(kKinds, kind, &KindInfo::kind); }

struct TableName {
    Table table;
    const char* name;
};
constexpr TableName kTableNames[] = {{Table::Parameters, "parameters"},
                                     {Table::Uplink, "uplink"},
                                     {Table::Downlink, "downlink"},
                                     {Table::Snmp, "snmp"}};

// Example: 10 bytes at spreading factor 7 and 125 kHz make a 25-byte frame of about 61.70 ms. With
// a period of 600 s that is 144 sends and 144 × 0.0617 ≈ 8.88 s a day.
UplinkAirtime airtimeOf(const Rule& r, const Configuration& c) {
    UplinkAirtime a;
    a.row = r.row;
    a.start = r.start;
    a.bytes = r.count;
    a.dataRate = c.dataRate;
    if (c.rate) a.airtimeMs = airtimeMs(physicalPayload(r.count), *c.rate);
    // Period and sends are set only when the On Timer bit is present; perDay stays none for a
    // period of 0.
    if (r.triggers & kOnTimer) {
        a.period = r.time;
        a.perDay = sendsPerDay(r.time);
    }
    // Seconds a day are filled only when both the sends and the airtime are known.
    if (a.perDay && a.airtimeMs) a.secondsPerDay = *a.perDay * *a.airtimeMs / 1000.0;
    return a;
}

}  // namespace

const char* kindName(FindingKind kind) { return infoOf(kind).name; }
Severity severityOf(FindingKind kind) { return infoOf(kind).severity; }
// Any severity other than Warning is named "info".
const char* severityName(Severity severity) { return severity == Severity::Warning ? "warning" : "info"; }
const char* tableName(Table table) { return std::ranges::find(kTableNames, table, &TableName::table)->name; }

bool Review::hasWarnings() const {
    return std::ranges::any_of(findings, [](const Finding& f) { return f.severity == Severity::Warning; });
}

Review reviewConfiguration(ReviewInput input, const StringTable& texts) {
    Review review;
    review.error = std::move(input.error);
    review.configuration = std::move(input.configuration);
    // On a read error the Review keeps only the error and the configuration; map, airtime, limits
    // and findings stay empty.
    if (review.error) return review;
    const Configuration& c = review.configuration;
    review.map = DataArrayMap(c);

    // Airtime: every enabled uplink; the daily total of the timer rules.
    bool unknown = false;
    double total = 0;
    for (const Rule& r : c.uplinks) {
        const UplinkAirtime& a = review.uplinks.emplace_back(airtimeOf(r, c));
        // A single timer rule with unknown airtime leaves the whole total unset, so neither daily
        // limit is checked. Rules without a timer add 0.
        if (a.perDay && !a.airtimeMs) unknown = true;
        total += a.secondsPerDay.value_or(0.0);
    }
    if (!unknown) review.timerSecondsPerDay = total;
    // The duty-cycle limit applies only to the EU868 band code, and the fair-use limit only to
    // public networks.
    if (c.bandCode == kEU868BandCode) {
        review.limits.push_back({FindingKind::DutyCycle, kDutyCycleSecondsPerDay, text::kDutyCycleLimit});
    }
    if (c.publicNetwork)
        review.limits.push_back({FindingKind::FairUse, kFairUseSecondsPerDay, text::kFairUseLimit});

    // Context refers to review and to c, which lives inside review, and x.gets and x.sets point
    // into c.snmp. So review must stay where it is until the checks end.
    Context x{.c = c,
              .texts = texts,
              .review = review,
              .gets = {},
              .sets = {},
              .writerCover = {},
              .uplinkCover = {}};
    for (const Rule& r : c.snmp) {
        if (r.mode == SnmpMode::Get) x.gets.push_back(&r);
        if (r.mode == SnmpMode::Set) x.sets.push_back(&r);
    }
    const std::vector<const Rule*> downlinks = pointers(c.downlinks);
    const std::vector<const Rule*> uplinks = pointers(c.uplinks);
    // The writer cover is the Get rows plus the downlinks; the uplink cover is every byte that is
    // sent.
    x.writerCover = coverOf({&x.gets, &downlinks});
    x.uplinkCover = coverOf({&uplinks});

    std::vector<Finding> findings;
    // Each check appends, so findings follow kKinds order, and within one kind the order its check
    // produces.
    for (const KindInfo& k : kKinds) k.check(x, k, findings);
    review.findings = std::move(findings);
    return review;
}

Review reviewFiles(const QString& parGenPath, const QString& loraPath, const QString& snmpPath,
                   const StringTable& texts) {
    // Read errors reach the Review through input.error, so a file that is not well-formed yields
    // an error Review without findings.
    return reviewConfiguration(readConfiguration(parGenPath, loraPath, snmpPath), texts);
}

}  // namespace quorvel::review
