// The LoRaWAN access table's check, its file and the settings it takes from ParGen.xml.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "access/AccessTestSupport.h"
#include "access/LoRaAccessTable.h"

using namespace quorvel;
using quorvel::test::englishTexts;
using quorvel::test::writeFile;

namespace {

// Cells of columns 1.. in column order.
void setRow(GridTable& table, int row, const QStringList& cells) {
    // Column c receives cells[c - 1], so the first list entry lands in column 1 and this helper
    // never writes column 0 of the row.
    for (int c = 1; c <= cells.size(); ++c) table.setCell(row, c, cells[c - 1]);
}

// Uplink: Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time, FPort, Mnemonic.
QStringList up(const char* enable, const char* start, const char* count, const char* onTimer = "N",
               const char* time = "", const char* port = "") {
    // Always nine cells, one for each data column of an uplink table (ten columns counting column
    // 0). OnChange and OnCMD are fixed to "N" and Mnemonic to "rule", so the cases only vary the
    // cells the check looks at.
    return {enable, start, count, "N", "N", onTimer, time, port, "rule"};
}
// Downlink: Enable, StartByte, NumByte, FPort, Mnemonic.
QStringList down(const char* enable, const char* start, const char* count, const char* port = "") {
    // Five cells, one for each data column of a downlink table, which has six columns counting
    // column 0.
    return {enable, start, count, port, "rule"};
}

}  // namespace

// Each case fills fresh tables from row 1. Only the first failing test is reported, as "Error row
// N" followed by its message, and every uplink row is tested before any downlink row.
TEST(LoRaAccessCheck, TestsInOrderWithRowNumbersFromOne) {
    const QString upStart = "!! [LoraWAN Uplink] Start Byte must be between 0 and 1536";
    // The count messages stop before their limit because the limit depends on the payload size.
    // Each case appends payload minus 2, so 230 gives 228 and a payload of 0 gives -2.
    const QString upCount = "!! [LoraWAN Uplink] Number Byte must be between 0 and ";
    const QString upTime = "!! [LoraWAN Uplink] Time (s) must be between 30 and 86400";
    const QString upPort = "!! [LoraWAN Uplink] FPort must be between 1 and 223";
    const QString downStart = "!! [LoraWAN Downlink] Start Byte must be between 0 and 1536";
    const QString downCount = "!! [LoraWAN Downlink] Number Byte must be between 0 and ";
    const QString downPort = "!! [LoraWAN Downlink] FPort must be between 1 and 223";
    struct Case {
        const char* name;
        std::vector<QStringList> uplink;
        std::vector<QStringList> downlink;
        // Maximum payload size. NumByte may range from 0 to this value minus 2, and an empty
        // NumByte fails just like an out-of-range one.
        int payload;
        // True when FPort is variable: then each enabled row's FPort must lie in 1..223. In fixed
        // mode the port cell is not tested at all, so "999" passes.
        bool variablePort;
        QString expected;  // empty: passes
    };
    // Enable must be "Y" after trimming, so " Y" is tested but "y" and "N" rows are skipped. Start
    // Byte is tested before Number Byte and accepts "$10". Time is tested only when OnTimer trims
    // to "Y", must lie in 30..86400 and is tested before the port. The first row whose Start Byte
    // is blank ends the table, so the "5000" after row 2's blank is never reached.
    const Case cases[] = {
        {"valid rows",
         {up("Y", "0", "228"), up("Y", "1536", "0", "Y", "30")},
         {down("Y", "$10", "5")},
         230,
         false,
         {}},
        {"start byte", {up("Y", "0", "1"), up("Y", "1537", "1")}, {}, 230, false, "Error row 2" + upStart},
        {"byte count above payload - 2",
         {up("Y", "0", "229")},
         {},
         230,
         false,
         "Error row 1" + upCount + "228"},
        {"start checked before count", {up("Y", "-1", "999")}, {}, 230, false, "Error row 1" + upStart},
        {"empty count", {up("Y", "0", "")}, {}, 230, false, "Error row 1" + upCount + "228"},
        {"no payload size", {up("Y", "0", "0")}, {}, 0, false, "Error row 1" + upCount + "-2"},
        {"timer 29", {up("Y", "0", "1", "Y", "29")}, {}, 230, false, "Error row 1" + upTime},
        {"timer above 86400, trimmed flag",
         {up("Y", "0", "1", " Y ", "86401")},
         {},
         230,
         false,
         "Error row 1" + upTime},
        {"no timer, empty time", {up("Y", "0", "1", "N", "")}, {}, 230, false, {}},
        {"fixed port not tested",
         {up("Y", "0", "1", "N", "", "")},
         {down("Y", "0", "1", "999")},
         230,
         false,
         {}},
        {"variable port empty", {up("Y", "0", "1", "N", "", "")}, {}, 230, true, "Error row 1" + upPort},
        {"variable port 223", {up("Y", "0", "1", "N", "", "223")}, {down("Y", "0", "1", "1")}, 230, true, {}},
        {"time before port", {up("Y", "0", "1", "Y", "5", "0")}, {}, 230, true, "Error row 1" + upTime},
        {"disabled and lower-case y skipped",
         {up("N", "5000", "x"), up("y", "5000", "x")},
         {},
         230,
         false,
         {}},
        {"trimmed enable tested", {up(" Y", "5000", "1")}, {}, 230, false, "Error row 1" + upStart},
        {"rows after the first empty start byte",
         {up("Y", "0", "1"), up("Y", " ", "1"), up("Y", "5000", "1")},
         {},
         230,
         false,
         {}},
        {"uplink before downlink",
         {up("Y", "0", "1"), up("Y", "0", "1"), up("Y", "0", "300")},
         {down("Y", "9999", "1")},
         230,
         false,
         "Error row 3" + upCount + "228"},
        {"downlink start",
         {},
         {down("Y", "0", "1"), down("Y", "1537", "1")},
         230,
         false,
         "Error row 2" + downStart},
        {"downlink count", {}, {down("Y", "0", "229")}, 230, false, "Error row 1" + downCount + "228"},
        {"downlink port", {}, {down("Y", "0", "1", "224")}, 230, true, "Error row 1" + downPort},
    };
    for (const Case& c : cases) {
        // The port mode is the inverse of the fixed flag the table makers take, so each case's
        // tables have the row count of its own mode.
        GridTable uplink = makeLoRaUplinkTable(!c.variablePort);
        GridTable downlink = makeLoRaDownlinkTable(!c.variablePort);
        // Vector index i becomes row i + 1, which is the row number the expected messages use.
        for (size_t i = 0; i < c.uplink.size(); ++i) setRow(uplink, static_cast<int>(i) + 1, c.uplink[i]);
        for (size_t i = 0; i < c.downlink.size(); ++i)
            setRow(downlink, static_cast<int>(i) + 1, c.downlink[i]);
        // The payload size and the port mode are passed beside the tables, not read from them.
        const CheckResult result =
            checkLoRaAccess(uplink, downlink, c.payload, c.variablePort, englishTexts());
        // A passing check must leave the message empty, as the exact comparison on the next line
        // requires.
        EXPECT_EQ(result.passed, c.expected.isEmpty()) << c.name;
        EXPECT_EQ(result.message, c.expected) << c.name;
    }
}

// Only the port mode changes the number of data rows: 256 for fixed uplink, 223 for variable
// downlink. The column counts, ten for uplink and six for downlink, include column 0 and are the
// same in both modes.
TEST(LoRaAccessFile, PortModeDecidesTheRowsAndTheColumnsStayTheSame) {
    EXPECT_EQ(makeLoRaUplinkTable(true).dataRowCount(), 256);
    EXPECT_EQ(makeLoRaDownlinkTable(false).dataRowCount(), 223);
    EXPECT_EQ(makeLoRaUplinkTable(false).columnCount(), 10);
    EXPECT_EQ(makeLoRaDownlinkTable(true).columnCount(), 6);
    // Data row 1 shows "0" as its number text, whereas check messages count the same row as 1.
    EXPECT_EQ(makeLoRaUplinkTable().numberText(1), QStringLiteral("0"));
}

// A missing file gives payload 0, a fixed port and no error. The root element name is not checked.
// "$33" reads as 51, but "51 " with a trailing blank reads as 0. LoRa_FPort is trimmed and
// compared to "variable" without regard to case, so "Variables" stays fixed. A malformed file
// reports an error, with payload 0 and a fixed port.
TEST(LoRaAccessFile, PayloadSettingsFromTheGeneralParameters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    struct Case {
        const char* content;  // nullptr: no file
        int payload;
        bool fixed;
        bool error;
    };
    const Case cases[] = {
        {nullptr, 0, true, false},
        {"<Par_Gen><LoRa_Payload_Size>230</LoRa_Payload_Size><LoRa_FPort> variable </LoRa_FPort></Par_Gen>",
         230, false, false},
        {"<Other><LoRa_Payload_Size>$33</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></Other>", 51, true,
         false},
        {"<Par_Gen><LoRa_Payload_Size>51 </LoRa_Payload_Size><LoRa_FPort>Variables</LoRa_FPort></Par_Gen>", 0,
         true, false},
        {"<Par_Gen><LoRa_FPort>VARIABLE</LoRa_FPort></Par_Gen>", 0, false, false},
        {"<Par_Gen><LoRa_Payload_Size>230</Par_Gen>", 0, true, true},
    };
    for (const Case& c : cases) {
        // Every case uses the same path, so the previous case's file must be removed before a
        // missing-file case runs.
        QFile::remove(path);
        if (c.content) {
            ASSERT_TRUE(writeFile(path, c.content));
        }
        const LoRaPayloadSettings s = readLoRaPayloadSettings(path);
        EXPECT_EQ(s.MaxPayloadSize, c.payload) << (c.content ? c.content : "missing");
        EXPECT_EQ(s.FPortFixed, c.fixed) << (c.content ? c.content : "missing");
        EXPECT_EQ(s.error.has_value(), c.error) << (c.content ? c.content : "missing");
    }
}

// Rows are taken by position: any child element of a list counts as a row whatever its name,
// comments and text between rows are skipped, and the downlink list may come before the uplink
// list. Missing attributes take defaults (Enable "Y", the three On flags "N", all else empty).
// Present attributes are stored untrimmed, with entities decoded.
TEST(LoRaAccessFile, LoadReadsRowsByPositionWithDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("LoRaWAN_SetAccess.xml");
    ASSERT_TRUE(writeFile(path,
                          "<?xml version=\"1.0\"?><!-- c --><LoRaWAN_Set_Access>"
                          "<LoRaWAN_Downlink><row StartByte=\"7\" FPort=\"3\"/></LoRaWAN_Downlink>"
                          "<LoRaWAN_Uplink>"
                          "<row Mnemonic=\"no attributes but this\"/><!-- not a row -->text"
                          "<other Enable=\"N\" StartByte=\" 1 \" NumByte=\"2\" OnChange=\"Y\" OnCMD=\"Y\" "
                          "OnTimer=\"Y\" Time=\"60\" FPort=\"9\" Mnemonic=\"&lt;Zähler&gt;\"/>"
                          "</LoRaWAN_Uplink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->"));
    GridTable uplink = makeLoRaUplinkTable();
    GridTable downlink = makeLoRaDownlinkTable();
    const TableLoad load = loadLoRaAccess(path, uplink, downlink);
    EXPECT_EQ(load.status, xml::LoadStatus::Loaded);
    EXPECT_EQ(load.rowsNotLoaded, 0);
    EXPECT_EQ(uplink.rowTexts(1),
              QStringList({"Y", "", "", "N", "N", "N", "", "", "no attributes but this"}));
    EXPECT_EQ(uplink.rowTexts(2), QStringList({"N", " 1 ", "2", "Y", "Y", "Y", "60", "9", "<Zähler>"}));
    // Row 3 was not in the file and stays reset: Enable is "Y" and every other cell is empty,
    // unlike a loaded row whose On flags default to "N".
    EXPECT_EQ(uplink.rowTexts(3), QStringList({"Y", "", "", "", "", "", "", "", ""}));
    // Downlink defaults are Enable "Y" and empty for every other attribute.
    EXPECT_EQ(downlink.rowTexts(1), QStringList({"Y", "7", "", "3", ""}));
}

// A missing list leaves its table empty without an error. Rows beyond a table's capacity are
// counted in rowsNotLoaded: 256 uplink and 230 downlink rows in variable mode (223 rows each) give
// 33 + 7 = 40, while fixed mode keeps all 256 uplink rows.
TEST(LoRaAccessFile, MissingListsAndSurplusRowsAndBrokenFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("LoRaWAN_SetAccess.xml");
    // Every generated row has a non-blank StartByte ("0", "1", ...), so none ends the table early
    // and tableEnd counts all loaded rows.
    auto rowsOf = [](int n) {
        QByteArray rows;
        for (int i = 0; i < n; ++i) rows += "<row StartByte=\"" + QByteArray::number(i) + "\"/>";
        return rows;
    };
    struct Case {
        const char* name;
        QByteArray content;
        bool fixed;
        int notLoaded;
        int uplinkEntries;
        int downlinkEntries;
        bool error;
    };
    const Case cases[] = {
        {"no downlink list", "<R><LoRaWAN_Uplink>" + rowsOf(3) + "</LoRaWAN_Uplink></R>", true, 0, 3, 0,
         false},
        {"no lists", "<R/>", true, 0, 0, 0, false},
        {"256 rows in variable mode",
         "<R><LoRaWAN_Uplink>" + rowsOf(256) + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" + rowsOf(230) +
             "</LoRaWAN_Downlink></R>",
         false, 33 + 7, 223, 223, false},
        {"256 rows in fixed mode", "<R><LoRaWAN_Uplink>" + rowsOf(256) + "</LoRaWAN_Uplink></R>", true, 0,
         256, 0, false},
        {"not well-formed", "<R><LoRaWAN_Uplink>" + rowsOf(2) + "</R>", true, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(path, c.content));
        GridTable uplink = makeLoRaUplinkTable(c.fixed);
        GridTable downlink = makeLoRaDownlinkTable(c.fixed);
        const TableLoad load = loadLoRaAccess(path, uplink, downlink);
        EXPECT_EQ(load.rowsNotLoaded, c.notLoaded) << c.name;
        // tableEnd is the first row past the entries and rows start at 1, so tableEnd() - 1 is the
        // number of entries loaded.
        EXPECT_EQ(uplink.tableEnd() - 1, c.uplinkEntries) << c.name;
        EXPECT_EQ(downlink.tableEnd() - 1, c.downlinkEntries) << c.name;
        // A malformed file leaves both tables empty, and its message names the file, line and
        // column.
        ASSERT_EQ(load.error.has_value(), c.error) << c.name;
        if (c.error) {
            EXPECT_TRUE(load.error->message().startsWith(path + ": line 1, column "))
                << load.error->message().toStdString();
        }
    }
}

// Attributes are written in column order, with cell texts exactly as typed and untrimmed. Quotes,
// ampersands and "<" are escaped, but ">" is not. Disabled row 2 is written because its Start Byte
// is not blank, while row 3's blank Start Byte ends the list, so rows 3 and 4 are left out. An
// empty downlink list becomes a self-closing element, and no XML declaration comes before the
// root.
TEST(LoRaAccessFile, SaveWritesEntriesWithAttributesInOrderAndTextsAsTyped) {
    GridTable uplink = makeLoRaUplinkTable();
    GridTable downlink = makeLoRaDownlinkTable();
    setRow(uplink, 1, {"Y", " 5 ", "010", "N", "Y", "N", "", "7", "a \"b\" & <c>"});
    setRow(uplink, 2, {"", "5000", "x", "", "", "", "", "", ""});  // emptied by Delete Row, disabled
    setRow(uplink, 3, {"Y", "", "1", "N", "N", "N", "", "", "after the end"});
    setRow(uplink, 4, {"Y", "1", "1", "N", "N", "N", "", "", "not written"});
    const QByteArray expected =
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
        "<row Enable=\"Y\" StartByte=\" 5 \" NumByte=\"010\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" "
        "Time=\"\" "
        "FPort=\"7\" Mnemonic=\"a &quot;b&quot; &amp; &lt;c>\"/>"
        "<row Enable=\"\" StartByte=\"5000\" NumByte=\"x\" OnChange=\"\" OnCMD=\"\" OnTimer=\"\" Time=\"\" "
        "FPort=\"\" "
        "Mnemonic=\"\"/>"
        "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    // The serialized bytes are compared exactly before any file is involved.
    EXPECT_EQ(serializeLoRaAccess(uplink, downlink), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("LoRaWAN_SetAccess.xml");
    // A successful save returns no message and writes exactly the serialized bytes.
    ASSERT_EQ(saveLoRaAccess(path, uplink, downlink), std::nullopt);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    // Saving into a directory that does not exist fails, and the message includes the path that
    // was given.
    const auto failure = saveLoRaAccess(dir.filePath("missing/LoRaWAN_SetAccess.xml"), uplink, downlink);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains("missing/LoRaWAN_SetAccess.xml"));
}

// In both port modes every data cell gets text with quotes, "&", "<", "'", ">", a tab, a trailing
// blank and non-ASCII characters. No Start Byte is blank, so every row must be saved and read back
// unchanged, with none left over.
TEST(LoRaAccessFile, SaveThenLoadOfFullTablesReproducesEveryCell) {
    for (const bool fixed : {true, false}) {
        GridTable uplink = makeLoRaUplinkTable(fixed);
        GridTable downlink = makeLoRaDownlinkTable(fixed);
        for (GridTable* table : {&uplink, &downlink}) {
            for (int r = 1; r < table->rowCount(); ++r) {
                for (int c = 1; c < table->columnCount(); ++c) {
                    table->setCell(r, c, QStringLiteral("%1.%2 Zählwerk ✓ 温度 \"&<'>\t ").arg(r).arg(c));
                }
                // Enable is "N" on every third row (3, 6, 9, ...) and "Y" elsewhere, so disabled
                // rows must also survive the round trip.
                table->setCell(r, 1, r % 3 ? QStringLiteral("Y") : QStringLiteral("N"));
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("LoRaWAN_SetAccess.xml");
        ASSERT_EQ(saveLoRaAccess(path, uplink, downlink), std::nullopt);
        GridTable upAgain = makeLoRaUplinkTable(fixed);
        GridTable downAgain = makeLoRaDownlinkTable(fixed);
        const TableLoad load = loadLoRaAccess(path, upAgain, downAgain);
        EXPECT_EQ(load.rowsNotLoaded, 0);
        for (int r = 1; r < uplink.rowCount(); ++r) {
            ASSERT_EQ(upAgain.rowTexts(r), uplink.rowTexts(r)) << "uplink row " << r;
            ASSERT_EQ(downAgain.rowTexts(r), downlink.rowTexts(r)) << "downlink row " << r;
        }
    }
}

// checkLoRaAccessFiles takes the payload size and port mode from ParGen.xml before it checks the
// saved table. NumByte 49 passes with payload 51 (limit 49) and fails with 50 (limit 48). Variable
// port with no FPort attribute fails the port test, and an unreadable ParGen.xml fails with its
// parse error.
TEST(LoRaAccessFile, CheckOfTheSavedFilesFollowsTheGeneralParameters) {
    QTemporaryDir dir;
    const QString parGen = dir.filePath("ParGen.xml");
    const QString access = dir.filePath("LoRaWAN_SetAccess.xml");
    ASSERT_TRUE(
        writeFile(access,
                  "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"0\" NumByte=\"49\"/></LoRaWAN_Uplink>"
                  "<LoRaWAN_Downlink/></LoRaWAN_Set_Access>"));
    struct Case {
        QByteArray parGen;
        QString expected;
    };
    const QString upCount = "Error row 1!! [LoraWAN Uplink] Number Byte must be between 0 and ";
    const Case cases[] = {
        {"<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>", {}},
        {"<Par_Gen><LoRa_Payload_Size>50</LoRa_Payload_Size></Par_Gen>", upCount + "48"},
        {"<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort></Par_Gen>",
         "Error row 1!! [LoraWAN Uplink] FPort must be between 1 and 223"},
        {"<Par_Gen>", parGen + ": line 1, column "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(parGen, c.parGen));
        const CheckResult result = checkLoRaAccessFiles(parGen, access, englishTexts());
        EXPECT_EQ(result.passed, c.expected.isEmpty()) << c.parGen.constData();
        // Only a prefix is compared, because parse errors continue with the column number and a
        // description.
        EXPECT_TRUE(result.message.startsWith(c.expected)) << result.message.toStdString();
    }
    // Without a table file there is nothing to refuse, even with no payload size.
    QFile::remove(access);
    ASSERT_TRUE(writeFile(parGen, "<Par_Gen/>"));
    EXPECT_TRUE(checkLoRaAccessFiles(parGen, access, englishTexts()).passed);
}
