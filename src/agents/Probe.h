// What a probe asks one agent and what it learns: the request made from one table row, the
// result with its classification, and the rule that says whether a value fits the row.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "image/SnmpRow.h"

namespace quorvel::agents {

enum class ProbeStatus { Ok, Timeout, AuthFailure, NoSuchObject, Error, Skipped };

// The status as printed and written: "ok", "timeout", "auth-failure", "no-such-object",
// "error", "skipped".
[[nodiscard]] QString statusName(ProbeStatus status);

// One GET: the agent, the credentials and the object, read from a table row.
struct ProbeRequest {
    int row = 0;      // the row's number N
    QString address;  // dotted IPv4 address
    int version = 1;  // 1, 2 (2c) or 3
    QByteArray community;
    QByteArray user;
    QByteArray authPass;
    QByteArray privPass;
    SnmpAuthProtocol auth = SnmpAuthProtocol::None;  // None: noAuthNoPriv
    SnmpPrivProtocol priv = SnmpPrivProtocol::None;  // None: no privacy
    QString oid;                                     // numeric, dotted
    bool integerType = false;                        // the row's Type is Int
    int numBytes = 1;                                // the row's Num Bytes as the gateway has it
    // Set when the row is not asked: the reason shown with the status `skipped` or `error`.
    ProbeStatus preset = ProbeStatus::Ok;
    QString presetMessage;
};

struct ProbeResult {
    int row = 0;
    QString oid;
    ProbeStatus status = ProbeStatus::Error;
    QString agentType;  // as net-snmp names it: "INTEGER", "STRING", "Counter32", …
    QString value;      // an integer in decimal, or the text of a string
    bool fits = false;  // only for `ok`: the value fits the row's Type and Num Bytes
    QString message;    // why it does not fit, or the failure
    QString name;       // the OID's name when a MIB knows it
    [[nodiscard]] bool good() const { return status == ProbeStatus::Ok && fits; }
};

// One line for the row: "N OID [name] status [type "value" fits|does not fit] [: message]".
[[nodiscard]] QString resultLine(const ProbeResult& result);
// The row as a JSON object: row, oid, status, agent_type, value, fits, message (and name).
[[nodiscard]] QJsonObject resultJson(const ProbeResult& result);

// The kind of value an agent returned, for the fit rule.
enum class ValueKind { Integer, Unsigned, Text, Other };

// Whether an `ok` value fits the row: Int rows take the integer types and need the value to fit
// in Num Bytes bytes; String rows take strings (and addresses and OIDs as text) no longer than
// Num Bytes. Sets `fits` and, when it does not fit, `message`.
void applyFitRule(ProbeResult& result, ValueKind kind, std::int64_t signedValue, std::uint64_t unsignedValue,
                  qsizetype textBytes, bool integerRow, int numBytes);

// The bytes an integer needs, at least one: a negative one in two's complement.
[[nodiscard]] int bytesForSigned(std::int64_t value);
[[nodiscard]] int bytesForUnsigned(std::uint64_t value);

}  // namespace quorvel::agents
