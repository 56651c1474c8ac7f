// The review of a configuration before the site visit: the data-array map, the airtime of every
// uplink rule with the daily total, and the findings (overlapping writers, unfed and unsent bytes,
// rules that never fire, keys of the wrong length, payloads the data rate cannot carry, daily
// airtime limits). It is advice: it changes no file and blocks nothing.
//
// Usage: const Review r = reviewFiles(parGenPath, loraPath, snmpPath, texts);
//        if (r.error) -> r.error->message(); else r.findings, r.uplinks, r.map
#pragma once

#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "review/DataArrayMap.h"
#include "review/ReviewInput.h"

namespace quorvel {
class StringTable;
}

namespace quorvel::review {

enum class FindingKind {
    SnmpOverlap,
    OutsideArray,
    NoTrigger,
    KeyLength,
    KeyBlanks,
    UnknownDataRate,
    PayloadSize,
    AdrPayload,
    TooManyRows,
    DutyCycle,
    FairUse,
    DownlinkOverGet,
    UplinkUnfed,
    GetUnsent,
    SetUnfed,
};

enum class Severity { Warning, Info };

struct Finding {
    FindingKind kind = FindingKind::SnmpOverlap;
    Severity severity = Severity::Warning;
    Table table = Table::Parameters;
    std::vector<int> rows;  // N of the rows concerned, ascending
    QString field;          // the ParGen.xml element concerned, or empty
    QString message;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// Names used in the reports: "snmp-overlap", "warning", "uplink" and so on.
[[nodiscard]] const char* kindName(FindingKind kind);
[[nodiscard]] Severity severityOf(FindingKind kind);
[[nodiscard]] const char* severityName(Severity severity);
[[nodiscard]] const char* tableName(Table table);

// One enabled uplink rule in the airtime table.
struct UplinkAirtime {
    int row = 0;
    std::uint32_t start = 0;
    std::uint32_t bytes = 0;
    std::optional<std::uint32_t> period;  // seconds, for a rule with On Timer
    int dataRate = 0;
    std::optional<double> airtimeMs;      // none when the data rate is not in the band's table
    std::optional<std::uint32_t> perDay;  // timer sends a day; none without On Timer or for time 0
    std::optional<double> secondsPerDay;  // timer airtime a day
};

// A daily airtime limit that applies to the configuration.
struct DailyLimit {
    FindingKind kind;  // DutyCycle or FairUse
    double seconds;
    int text;  // its label
};

struct Review {
    std::optional<xml::LoadError> error;  // a file is not well-formed: nothing else is filled
    Configuration configuration;
    DataArrayMap map;
    std::vector<Finding> findings;
    std::vector<UplinkAirtime> uplinks;  // every enabled uplink rule in file order
    // The timer-driven airtime of all uplinks a day; none when the data rate's airtime is unknown.
    std::optional<double> timerSecondsPerDay;
    std::vector<DailyLimit> limits;

    [[nodiscard]] bool hasWarnings() const;
};

[[nodiscard]] Review reviewConfiguration(ReviewInput input, const StringTable& texts);
// Reads the three project files and reviews them.
[[nodiscard]] Review reviewFiles(const QString& parGenPath, const QString& loraPath, const QString& snmpPath,
                                 const StringTable& texts);

}  // namespace quorvel::review
