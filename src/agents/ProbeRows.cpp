/*
 * Turns rows of an SNMP manager table into probe requests, and a typed list into row numbers.
 * requestFor reads a row with readSnmpRequest and either fills the request's address, version and
 * credentials or presets it as skipped or as an error, which the engine reports at once without
 * using the network. The grid overload reads the grid's saved text through the same path.
 */
#include "agents/ProbeRows.h"

#include <QStringList>
#include <algorithm>

#include "access/SnmpManagerTable.h"
#include "base/Conversions.h"
#include "base/Xml.h"
#include "image/Image.h"

namespace quorvel::agents {

namespace {

// No address is set, so only the preset status and the message `why` matter to the engine.
ProbeRequest skipped(int row, const QString& oid, const QString& why) {
    ProbeRequest req;
    req.row = row;
    req.oid = oid;
    req.preset = ProbeStatus::Skipped;
    req.presetMessage = why;
    return req;
}

ProbeRequest requestFor(pugi::xml_node row, int number) {
    const SnmpRowReading reading = readSnmpRequest(row);
    if (!reading.enabled) return skipped(number, reading.oid, QStringLiteral("disabled row"));
    if (reading.mode == SnmpRequestMode::Trap)
        return skipped(number, reading.oid, QStringLiteral("Trap row"));
    ProbeRequest req;
    req.row = number;
    req.oid = reading.oid.trimmed();
    // The encoder turns a bad address field into 0; the probe asks no address the row does not name.
    if (!Split_IP_Address(xml::attribute(row, "IP_Address").value_or(QString())).valid) {
        req.preset = ProbeStatus::Error;
        req.presetMessage = QStringLiteral("not a valid IP address");
        return req;
    }
    // Dotted quad of the row's 32-bit address, highest byte first; shift binds tighter than &, so
    // 0x0A000001 gives 10.0.0.1.
    req.address = QStringLiteral("%1.%2.%3.%4")
                      .arg(reading.ip >> 24)
                      .arg(reading.ip >> 16 & 0xFF)
                      .arg(reading.ip >> 8 & 0xFF)
                      .arg(reading.ip & 0xFF);
    req.version = reading.version;
    req.community = reading.community.toUtf8();
    req.user = reading.user.toUtf8();
    req.authPass = reading.authPass.toUtf8();
    req.privPass = reading.privPass.toUtf8();
    req.auth = reading.auth;
    req.priv = reading.priv;
    req.integerType = reading.integerType;
    req.numBytes = reading.numBytes;
    return req;
}

}  // namespace

// Each comma part is one number or a first-last span; a lone number splits into one piece, so
// front and back are the same. Example: "1,3-5,4" gives 1,3,4,5. Empty parts, negative or reversed
// spans, three pieces and spans over 100000 give nullopt; a repeat keeps its first place.
std::optional<std::vector<int>> parseRowList(const QString& text) {
    std::vector<int> rows;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        if (ends.size() > 2) return std::nullopt;
        bool okFirst = false;
        bool okLast = false;
        const int first = ends.front().trimmed().toInt(&okFirst);
        const int last = ends.back().trimmed().toInt(&okLast);
        if (!okFirst || !okLast || first < 1 || last < first || last - first > 100000) return std::nullopt;
        for (int r = first; r <= last; ++r) {
            if (std::ranges::find(rows, r) == rows.end()) rows.push_back(r);
        }
    }
    return rows;
}

std::vector<ProbeRequest> probeRequests(pugi::xml_node root, const std::vector<int>& chosen) {
    const std::vector<pugi::xml_node> rows = xml::elements(root);
    std::vector<ProbeRequest> requests;
    // Unlike the chosen case, disabled rows are left out here rather than reported; row numbers
    // stay the 1-based index among all rows.
    if (chosen.empty()) {
        for (size_t i = 0; i < rows.size(); ++i) {
            // Only the enabled rows are the table's requests.
            if (isEnabledRow(rows[i])) requests.push_back(requestFor(rows[i], static_cast<int>(i) + 1));
        }
        return requests;
    }
    // Numbers past the last row are reported as skipped with an empty OID.
    for (const int n : chosen) {
        requests.push_back(n <= static_cast<int>(rows.size())
                               ? requestFor(rows[static_cast<size_t>(n - 1)], n)
                               : skipped(n, QString(), QStringLiteral("no such row")));
    }
    return requests;
}

std::vector<ProbeRequest> probeRequests(const GridTable& table, const std::vector<int>& chosen) {
    xml::Document doc;
    (void)doc.loadText(serializeSnmpManager(table), QStringLiteral("SNMP_Manager.xml"));
    return probeRequests(doc.root(), chosen);
}

}  // namespace quorvel::agents
