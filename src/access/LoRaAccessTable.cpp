/*
 * Defines the LoRaWAN access grids and the range check on their enabled entries, which depends on
 * payload settings read from ParGen.xml. readLoRaPayloadSettings turns the general parameters into
 * a payload size and a port mode. The port mode sizes both grids and decides whether ports are
 * tested, and the size sets the byte-count limit. Save and serialize share buildLoRaAccess, whose
 * element names are the ones loadLoRaAccess looks for. checkLoRaAccessFiles runs settings, grid
 * creation, load and check in that order and stops at the first file that cannot be read.
 */
#include "access/LoRaAccessTable.h"

#include "base/Conversions.h"
#include "pargen/ParGenRecord.h"
#include "text/StringTable.h"

namespace quorvel {

namespace {

using enum CellKind;
// Matched against trimmed Enable and OnTimer texts, and used as the Enable default for rows
// without that attribute.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// A range test of one cell of an enabled row.
enum class When { Always, OnTimer, PortShown };
// One entry of a test list: the column tested, inclusive bounds, the number of the message text
// and when the test applies.
struct RangeTest {
    int column;
    int minimum;
    int maximum;  // kPayloadLimit: the payload size minus 2
    int text;
    When when;
};
// A marker in the maximum field; checkGrid replaces it with the limit taken from the payload size,
// so -1 is never used as a bound.
constexpr int kPayloadLimit = -1;

// For each row the tests run in this order, so a row reports the first failure among start byte,
// byte count, timer and port.
constexpr RangeTest kUplinkTests[] = {
    {2, 0, 1536, 1244, When::Always},
    {3, 0, kPayloadLimit, 1245, When::Always},
    {7, 30, 86400, 1246, When::OnTimer},
    {lora_access::kUplinkPortColumn, 1, 223, 1254, When::PortShown},
};
// The same tests as uplink without the timer test, with the downlink's own port column and texts.
constexpr RangeTest kDownlinkTests[] = {
    {2, 0, 1536, 1247, When::Always},
    {3, 0, kPayloadLimit, 1248, When::Always},
    {lora_access::kDownlinkPortColumn, 1, 223, 1255, When::PortShown},
};

// Runs the tests on the enabled entries of one grid (`grid` 0 uplink, 1 downlink); the first
// failure is the message, at the cell it tested.
template <size_t N>
CheckResult checkGrid(const GridTable& table, int grid, const RangeTest (&tests)[N], int limit,
                      bool portShown, const StringTable& texts) {
    // Only entries up to tableEnd are tested, and disabled ones are skipped entirely.
    const int end = table.tableEnd();
    for (int r = 1; r < end; ++r) {
        if (trimText(table.cell(r, 1)) != kYes) continue;
        for (const RangeTest& test : tests) {
            // The timer interval is tested only in rows whose OnTimer is "Y".
            if (test.when == When::OnTimer && trimText(table.cell(r, lora_access::kOnTimerColumn)) != kYes)
                continue;
            if (test.when == When::PortShown && !portShown) continue;
            const int maximum = test.maximum == kPayloadLimit ? limit : test.maximum;
            // An empty or non-numeric cell reads as -1, which is below every minimum here, so it
            // fails its test.
            const int value = intTextOr(table.cell(r, test.column), -1);
            if (value >= test.minimum && value <= maximum) continue;
            // The message is text 1243, the row number and the test's text; a payload-limit test
            // also appends the limit, for example 49 when the payload size is 51.
            QString message = texts[1243] + QString::number(r) + texts[test.text];
            if (test.maximum == kPayloadLimit) message += QString::number(limit);
            return CheckResult::failedAt(message, {grid, r, test.column});
        }
    }
    return CheckResult::ok();
}

}  // namespace

// The order must match the lora_access constants: StartByte at 2 is the key, OnTimer at 6, FPort
// at 8, and the tests' columns 2, 3 and 7.
const std::vector<GridColumn>& loRaUplinkColumns() {
    static const std::vector<GridColumn> columns = {
        {1216, 0, RowNumber, 40, nullptr, {}, {}},    {1217, 1225, Check, 50, "Enable", kYes, {}},
        {1218, 1226, Text, 80, "StartByte", {}, {}},  {1219, 1227, Text, 80, "NumByte", {}, {}},
        {1220, 1228, Check, 70, "OnChange", kNo, {}}, {1221, 1229, Check, 55, "OnCMD", kNo, {}},
        {1222, 1230, Check, 65, "OnTimer", kNo, {}},  {1223, 1231, Text, 80, "Time", {}, {}},
        {1250, 1251, Text, 60, "FPort", {}, {}},      {1224, 1232, Text, 280, "Mnemonic", {}, {}},
    };
    return columns;
}

// StartByte is again column 2, the key, and FPort is column 4, the downlink port column.
const std::vector<GridColumn>& loRaDownlinkColumns() {
    static const std::vector<GridColumn> columns = {
        {1233, 0, RowNumber, 40, nullptr, {}, {}},   {1234, 1238, Check, 50, "Enable", kYes, {}},
        {1235, 1239, Text, 80, "StartByte", {}, {}}, {1236, 1240, Text, 80, "NumByte", {}, {}},
        {1252, 1253, Text, 60, "FPort", {}, {}},     {1237, 1241, Text, 550, "Mnemonic", {}, {}},
    };
    return columns;
}

int loRaDataRows(bool fportFixed) {
    return fportFixed ? lora_access::kFixedPortRows : lora_access::kVariablePortRows;
}

GridTable makeLoRaUplinkTable(bool fportFixed) {
    // A firstNumber of 0 makes column N show 0 in row 1.
    return GridTable(loRaUplinkColumns(), loRaDataRows(fportFixed), 0, lora_access::kKeyColumn);
}

GridTable makeLoRaDownlinkTable(bool fportFixed) {
    return GridTable(loRaDownlinkColumns(), loRaDataRows(fportFixed), 0, lora_access::kKeyColumn);
}

LoRaPayloadSettings readLoRaPayloadSettings(const QString& parGenPath) {
    LoRaPayloadSettings settings;
    const ParGenLoad load = loadParGen(parGenPath);
    // Only a failed read returns early; a missing file falls through to the defaults below.
    if (load.status == xml::LoadStatus::Failed) {
        settings.error = load.error;
        return settings;
    }
    // A missing file or element: no payload size, fixed port.
    settings.MaxPayloadSize = intTextOr(load.text(&ParGenRecord::LoRa_Payload_Size, QString()), 0);
    const QString port = load.text(&ParGenRecord::LoRa_FPort, QString());
    // The text is trimmed and compared in upper case, so " variable " selects variable ports;
    // anything else, empty included, keeps the port fixed.
    settings.FPortFixed = upperAscii(trimText(port)) != QLatin1String("VARIABLE");
    return settings;
}

TableLoad loadLoRaAccess(const QString& path, GridTable& uplink, GridTable& downlink) {
    TableLoad result;
    xml::Document doc;
    result.status = doc.load(path);
    // Only Failed carries an error; a missing file returns Missing with the grids untouched.
    if (result.status == xml::LoadStatus::Failed) result.error = doc.error();
    if (result.status != xml::LoadStatus::Loaded) return result;
    const pugi::xml_node root = doc.root();
    if (const pugi::xml_node list = xml::childElement(root, "LoRaWAN_Uplink")) {
        // rowsNotLoaded adds up the overflow of both lists.
        result.rowsNotLoaded += readGridRows(list, uplink);
    }
    if (const pugi::xml_node list = xml::childElement(root, "LoRaWAN_Downlink")) {
        result.rowsNotLoaded += readGridRows(list, downlink);
    }
    return result;
}

namespace {
void buildLoRaAccess(pugi::xml_document& doc, const GridTable& uplink, const GridTable& downlink) {
    pugi::xml_node root = xml::beginDocument(doc, "LoRaWAN_Set_Access", true);
    writeGridRows(root.append_child("LoRaWAN_Uplink"), "row", uplink);
    writeGridRows(root.append_child("LoRaWAN_Downlink"), "row", downlink);
}
}  // namespace

QByteArray serializeLoRaAccess(const GridTable& uplink, const GridTable& downlink) {
    pugi::xml_document doc;
    buildLoRaAccess(doc, uplink, downlink);
    return xml::serialize(doc);
}

std::optional<QString> saveLoRaAccess(const QString& path, const GridTable& uplink,
                                      const GridTable& downlink) {
    pugi::xml_document doc;
    buildLoRaAccess(doc, uplink, downlink);
    return xml::save(doc, path);
}

CheckResult checkLoRaAccess(const GridTable& uplink, const GridTable& downlink, int maxPayloadSize,
                            bool portShown, const StringTable& texts) {
    // Two bytes below the payload size: a size of 51 gives a limit of 49.
    const int limit = maxPayloadSize - 2;
    CheckResult result = checkGrid(uplink, 0, kUplinkTests, limit, portShown, texts);
    // The downlink grid is tested only when every enabled uplink entry passes.
    if (!result.passed) return result;
    return checkGrid(downlink, 1, kDownlinkTests, limit, portShown, texts);
}

CheckResult checkLoRaAccessFiles(const QString& parGenPath, const QString& accessPath,
                                 const StringTable& texts) {
    const LoRaPayloadSettings settings = readLoRaPayloadSettings(parGenPath);
    // An unreadable ParGen.xml fails before the table file is read.
    if (settings.error) return CheckResult::unreadableFile(settings.error->message());
    GridTable uplink = makeLoRaUplinkTable(settings.FPortFixed);
    GridTable downlink = makeLoRaDownlinkTable(settings.FPortFixed);
    const TableLoad load = loadLoRaAccess(accessPath, uplink, downlink);
    if (load.error) return CheckResult::unreadableFile(load.error->message());
    // Ports are tested only in variable-port mode, where each rule carries its own port.
    return checkLoRaAccess(uplink, downlink, settings.MaxPayloadSize, !settings.FPortFixed, texts);
}

}  // namespace quorvel
