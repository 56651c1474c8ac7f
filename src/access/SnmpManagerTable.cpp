#include "access/SnmpManagerTable.h"

#include <QHash>

#include "base/Conversions.h"
#include "text/StringTable.h"

namespace quorvel {

namespace {

using enum CellKind;
using namespace snmp_manager;
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// A range test of one cell of an enabled row; `onTimerOnly` tests only rows with OnTimer "Y".
struct RangeTest {
    int column;
    int minimum;
    int maximum;
    int text;
    bool onTimerOnly;
};
constexpr RangeTest kRangeTests[] = {
    {Time, 1, 100000000, 6145, true},
    {Number_Bytes, 0, 1024, 6146, false},
};

// Bytes a non-empty pool text takes: its characters and the terminating zero.
int poolBytes(const QString& text) { return text.isEmpty() ? 0 : static_cast<int>(text.size()) + 1; }

// The first failing test of a row: its text number (0 when the row passes) and the cell tested.
struct RowFailure {
    int text = 0;
    int column = 0;
};

// Tests one enabled row in the fixed order and adds what it needs to the string pool.
RowFailure checkRow(const GridTable& table, int r, qint64& pool) {
    if (!Split_IP_Address(table.cell(r, IP_Address)).valid) return {6138, IP_Address};
    const QString& oid = table.cell(r, OID);
    // An empty OID is a valid dotted text for the helper, but the device cannot ask for it.
    if (oid.isEmpty()) return {6190, OID};
    if (const int code = Check_OID_Text(oid); code != 0) return {6138 + code, OID};
    pool += poolBytes(oid);
    for (const RangeTest& test : kRangeTests) {
        if (test.onTimerOnly && trimText(table.cell(r, On_Timer)) != kYes) continue;
        const int value = intTextOr(table.cell(r, test.column), -1);
        if (value < test.minimum || value > test.maximum) return {test.text, test.column};
    }
    if (trimText(table.cell(r, ConvertFrom)).isEmpty()) return {6156, ConvertFrom};
    if (intTextOr(table.cell(r, Version), -1) != 3) {
        pool += poolBytes(table.cell(r, Community_String));
        return {};
    }
    pool += poolBytes(table.cell(r, User));
    // An empty level (-1) counts as authentication and privacy.
    const int level = SNMP_Security_Level_Code(table.cell(r, Security_Level));
    if (level & 1) {
        pool += poolBytes(table.cell(r, Auth_Pass));
        if (trimText(table.cell(r, Auth_Mode)).isEmpty()) return {6184, Auth_Mode};
    }
    if (level & 2) {
        pool += poolBytes(table.cell(r, Priv_Pass));
        if (trimText(table.cell(r, Priv_Mode)).isEmpty()) return {6185, Priv_Mode};
    }
    return {};
}

// The request a row makes: trimmed IP address, version and OID.
struct RequestKey {
    QString ip;
    QString version;
    QString oid;
    bool operator==(const RequestKey&) const = default;
};
size_t qHash(const RequestKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.ip, key.version, key.oid);
}

// The first pair of enabled entries making the same request: the lowest first row that has a
// later twin, with its nearest twin. One pass over the rows, remembering the first two rows of
// each request.
std::optional<std::pair<int, int>> firstDuplicate(const GridTable& table, int end) {
    QHash<RequestKey, std::pair<int, int>> seen;
    seen.reserve(end);
    std::optional<std::pair<int, int>> first;
    for (int r = 1; r < end; ++r) {
        if (trimText(table.cell(r, Enable)) != kYes) continue;
        RequestKey key{trimText(table.cell(r, IP_Address)), trimText(table.cell(r, Version)),
                       trimText(table.cell(r, OID))};
        auto it = seen.find(key);
        if (it == seen.end()) {
            seen.insert(std::move(key), {r, 0});
        } else if (it->second == 0) {
            it->second = r;
            if (!first || it->first < first->first) first = *it;
        }
    }
    return first;
}

}  // namespace

const std::vector<GridColumn>& snmpManagerColumns() {
    static const std::vector<GridColumn> columns = {
        {6108, 0, RowNumber, 40, nullptr, {}, {}},
        {6109, 6123, Check, 50, "Enable", kYes, {}},
        {6110, 6124, Text, 90, "IP_Address", {}, {}, "255.255.255.255"},
        {6111, 6125, PickList, 60, "Version", {}, {"1", "2", "3"}},
        {6112, 6126, EditableList, 106, "Community_String", {}, {"Kestra", "Morvane"}},
        {6113, 6127, Text, 100, "OID", {}, {}},
        {6114, 6128, PickList, 65, "Type", {}, {"String", "Int"}},
        {6115, 6129, PickList, 65, "Mode", {}, {"Get", "Set", "Trap"}},
        {6116, 6130, Check, 75, "On_Change", kNo, {}},
        {6117, 6131, Check, 50, "On_Command", kNo, {}},
        {6118, 6132, Check, 65, "On_Timer", kNo, {}},
        {6119, 6133, Text, 65, "Time", {}, {}},
        {6120, 6134, Number, 75, "Position", {}, {}, nullptr, kPositionCount - 1},
        {6121, 6135, Text, 75, "Number_Bytes", {}, {}},
        {6154,
         6155,
         PickList,
         95,
         "ConvertFrom",
         QStringLiteral("None"),
         {"None", "Float", "Float * 10", "Float * 100"}},
        {6160, 6161, Check, 50, "Cancel", kNo, {}},
        {6162, 6168, Text, 70, "User", {}, {}},
        {6163, 6169, Text, 70, "Auth_Pass", {}, {}, nullptr, 0, true},
        {6164, 6170, Text, 70, "Priv_Pass", {}, {}, nullptr, 0, true},
        {6165, 6171, PickList, 100, "Security_Level", {}, {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"}},
        {6166, 6172, PickList, 75, "Auth_Mode", {}, {"MD5", "SHA"}},
        {6167, 6173, PickList, 75, "Priv_Mode", {}, {"DES", "AES"}},
        {6122, 6136, Text, 80, "Mnemonic", {}, {}},
    };
    return columns;
}

GridTable makeSnmpManagerTable() { return GridTable(snmpManagerColumns(), kDataRows, 1, kKeyColumn); }

TableLoad loadSnmpManager(const QString& path, GridTable& table) {
    TableLoad result;
    xml::Document doc;
    result.status = doc.load(path);
    if (result.status == xml::LoadStatus::Failed) result.error = doc.error();
    if (result.status == xml::LoadStatus::Loaded) result.rowsNotLoaded = readGridRows(doc.root(), table);
    return result;
}

namespace {
void buildSnmpManager(pugi::xml_document& doc, const GridTable& table) {
    writeGridRows(xml::beginDocument(doc, "SNMP_Manager_Access", true), "row", table);
}
}  // namespace

QByteArray serializeSnmpManager(const GridTable& table) {
    pugi::xml_document doc;
    buildSnmpManager(doc, table);
    return xml::serialize(doc);
}

std::optional<QString> saveSnmpManager(const QString& path, const GridTable& table) {
    pugi::xml_document doc;
    buildSnmpManager(doc, table);
    return xml::save(doc, path);
}

CheckResult checkSnmpManager(const GridTable& table, const StringTable& texts) {
    const int end = table.tableEnd();
    qint64 pool = 1;  // the string area starts with a zero byte
    for (int r = 1; r < end; ++r) {
        if (trimText(table.cell(r, Enable)) != kYes) continue;
        if (const RowFailure failure = checkRow(table, r, pool); failure.text != 0) {
            return CheckResult::failedAt(texts[6137] + QString::number(r) + texts[failure.text],
                                         {0, r, failure.column});
        }
    }
    // A duplicate is shown at the later row: the one that repeats a request made above it.
    if (const auto pair = firstDuplicate(table, end)) {
        return CheckResult::failedAt(texts[6186] + QString::number(pair->first) + texts[6187] +
                                         QString::number(pair->second) + texts[6188],
                                     {0, pair->second, IP_Address});
    }
    if (pool > kStringPoolLimit) return CheckResult::failed(texts[6189]);
    return CheckResult::ok();
}

CheckResult checkSnmpManagerFile(const QString& path, const StringTable& texts) {
    GridTable table = makeSnmpManagerTable();
    const TableLoad load = loadSnmpManager(path, table);
    if (load.error) return CheckResult::unreadableFile(load.error->message());
    return checkSnmpManager(table, texts);
}

}  // namespace quorvel
