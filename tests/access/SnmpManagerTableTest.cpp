// The SNMP manager table's check (row tests, duplicates, string pool) and its file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "access/AccessTestSupport.h"
#include "access/SnmpManagerTable.h"

using namespace quorvel;
using namespace quorvel::snmp_manager;
using quorvel::test::englishTexts;
using quorvel::test::writeFile;

namespace {

// A row that passes every test: version 2, a community name, a valid OID.
void setValidRow(GridTable& table, int row, const QString& oid = QStringLiteral("1.3.6.1.2.1.1.3.0")) {
    // Each listed cell passes its row test. Security_Level, the version 3 modes, the user and the
    // passwords stay empty because version 2 does not need them, and Time stays empty because
    // On_Timer is "N".
    const std::pair<int, const char*> cells[] = {
        {Enable, "Y"},       {IP_Address, "192.168.1.30"},
        {Version, "2"},      {Community_String, "public"},
        {Type, "Int"},       {Mode, "Get"},
        {On_Change, "N"},    {On_Command, "N"},
        {On_Timer, "N"},     {Position, "0"},
        {Number_Bytes, "4"}, {ConvertFrom, "None"},
        {Cancel, "N"},       {Mnemonic, "uptime"},
    };
    for (const auto& [column, text] : cells) table.setCell(row, column, QString::fromUtf8(text));
    // OID is set separately so callers can give each row a distinct one and keep the duplicate
    // test from firing.
    table.setCell(row, OID, oid);
}

using Edit = std::vector<std::pair<int, QString>>;

}  // namespace

// Three valid rows with OIDs 1.3.6.1.1 to 1.3.6.1.3 are edited in row 3 only, and only the first
// failing test is reported. The test order the cases fix is: IP address (trimmed), OID, Time when
// On_Timer trims to "Y" (1..100000000), Number bytes (0..1024, empty fails), conversion (blank
// fails), then the version 3 security modes.
TEST(SnmpManagerCheck, RowTestsInOrder) {
    const QString row3 = QStringLiteral("Error row 3");
    struct Case {
        const char* name;
        Edit edit;  // applied to row 3 of three valid rows
        QString expected;
    };
    // An OID has at most 128 characters, only digits and dots, no leading, trailing or doubled
    // dot, no number above $FFFFFFFF (4294967296 fails), and is not empty. Version 3 may be
    // written " 3" or "$3", and the security level is matched without regard to case. Under
    // version 3, an empty level requires both modes, "Auth NoPriv" the auth mode, "Auth Priv"
    // both. Rows whose Enable is not "Y" after trimming are skipped, and a blank IP address ends
    // the table.
    const Case cases[] = {
        {"valid", {}, {}},
        {"address 300",
         {{IP_Address, "192.168.1.300"}},
         row3 + "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"address with blanks around", {{IP_Address, "  192.168.1.30  "}}, {}},
        {"address before OID",
         {{IP_Address, "1.2.3"}, {OID, "x"}},
         row3 + "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"OID too long", {{OID, QString(129, u'1')}}, row3 + "!! OID string is too much length"},
        {"OID letter", {{OID, "1.3.a"}}, row3 + "!! OID string can contains only number and \".\""},
        {"OID leading dot", {{OID, ".1.3"}}, row3 + "!! OID string cannot start with a \".\""},
        {"OID final dot", {{OID, "1.3.6.1."}}, row3 + "!! OID string cannot finish with a \".\""},
        {"OID two dots",
         {{OID, "1.3.6..1"}},
         row3 + "!! OID string cannot contains two or more consecutive \".\""},
        {"OID number too big",
         {{OID, "1.4294967296"}},
         row3 + "!! OID string cannot contains number major of $FFFFFFFF between two \".\""},
        {"OID empty", {{OID, ""}}, row3 + "!! OID string cannot be empty"},
        {"timer 0", {{On_Timer, "Y"}, {Time, "0"}}, row3 + "!! Time must be between 1 and 100000000 ms"},
        {"timer empty, trimmed flag",
         {{On_Timer, " Y"}, {Time, ""}},
         row3 + "!! Time must be between 1 and 100000000 ms"},
        {"timer at its limit", {{On_Timer, "Y"}, {Time, "100000000"}}, {}},
        {"no timer, no time", {{On_Timer, "N"}, {Time, "junk"}}, {}},
        {"1025 bytes", {{Number_Bytes, "1025"}}, row3 + "!! Number bytes must be between 0 and 1024"},
        {"empty byte count", {{Number_Bytes, ""}}, row3 + "!! Number bytes must be between 0 and 1024"},
        {"time before bytes",
         {{On_Timer, "Y"}, {Time, "-5"}, {Number_Bytes, ""}},
         row3 + "!! Time must be between 1 and 100000000 ms"},
        {"no conversion", {{ConvertFrom, "  "}}, row3 + "!! Conversion not selected"},
        {"v2, empty level", {{Version, "2"}, {Security_Level, ""}}, {}},
        {"v3, empty level, no modes",
         {{Version, "3"}, {Security_Level, ""}},
         row3 + "!! Auth Mode must be selected"},
        {"v3, empty level, auth mode only",
         {{Version, "3"}, {Auth_Mode, "MD5"}},
         row3 + "!! Priv Mode must be selected"},
        {"v3, empty level, both modes", {{Version, "3"}, {Auth_Mode, "MD5"}, {Priv_Mode, "AES"}}, {}},
        {"v3, no auth no priv", {{Version, "3"}, {Security_Level, "NoAuth NoPriv"}}, {}},
        {"v3, auth no priv",
         {{Version, " 3"}, {Security_Level, "auth nopriv"}},
         row3 + "!! Auth Mode must be selected"},
        {"v3, auth no priv, SHA", {{Version, "$3"}, {Security_Level, "Auth NoPriv"}, {Auth_Mode, "SHA"}}, {}},
        {"v3, auth priv",
         {{Version, "3"}, {Security_Level, "Auth Priv"}, {Auth_Mode, "SHA"}},
         row3 + "!! Priv Mode must be selected"},
        {"conversion before modes", {{Version, "3"}, {ConvertFrom, ""}}, row3 + "!! Conversion not selected"},
        {"disabled row not tested", {{Enable, "N"}, {IP_Address, "bad"}}, {}},
        {"lower-case y not tested", {{Enable, "y"}, {OID, "bad"}}, {}},
        {"empty address ends the table", {{IP_Address, " "}, {OID, "bad"}}, {}},
    };
    for (const Case& c : cases) {
        GridTable table = makeSnmpManagerTable();
        for (int r = 1; r <= 3; ++r) setValidRow(table, r, QStringLiteral("1.3.6.1.%1").arg(r));
        // Edits are applied in order to row 3 after it has been filled as valid.
        for (const auto& [column, text] : c.edit) table.setCell(3, column, text);
        const CheckResult result = checkSnmpManager(table, englishTexts());
        EXPECT_EQ(result.passed, c.expected.isEmpty()) << c.name;
        EXPECT_EQ(result.message, c.expected) << c.name;
    }
}

// Duplicates are searched for only after every row has passed its own tests. Two enabled rows
// clash when their trimmed IP address, trimmed version text and OID all match; mode and community
// name do not matter, and "2" differs from "02". The report names the lowest row that has a twin
// and that row's nearest later twin: for a, b, b, a it is rows 1 and 4, not 2 and 3.
TEST(SnmpManagerCheck, DuplicateRequestsAfterTheRowPass) {
    const QString sameTail = QStringLiteral("!! Same IP Address, Version and OID used");
    struct Case {
        const char* name;
        std::vector<Edit> rows;  // edits of consecutive valid rows with distinct OIDs
        QString expected;
    };
    const Edit a{{OID, "1.1"}};
    const Edit b{{OID, "2.2"}};
    const Case cases[] = {
        {"differ only in mode",
         {{{OID, "1.1"}, {Mode, "Get"}}, {{OID, "1.1"}, {Mode, "Set"}}},
         "Error in rows 1 and 2" + sameTail},
        {"one disabled", {{{OID, "1.1"}}, {{OID, "1.1"}, {Enable, "N"}}}, {}},
        {"lowest first row wins", {a, b, b, a}, "Error in rows 1 and 4" + sameTail},
        {"nearest twin of that row", {{}, b, {}, b, {}, b}, "Error in rows 2 and 4" + sameTail},
        {"trimmed texts compared",
         {{{IP_Address, " 10.0.0.1"}, {Version, "2 "}, {OID, "1.1"}},
          {{IP_Address, "10.0.0.1 "}, {Version, " 2"}, {OID, "1.1"}, {Community_String, "other"}}},
         "Error in rows 1 and 2" + sameTail},
        {"version text compared as text",
         {{{Version, "2"}, {OID, "1.1"}}, {{Version, "02"}, {OID, "1.1"}}},
         {}},
        {"other address", {{{OID, "1.1"}}, {{OID, "1.1"}, {IP_Address, "10.0.0.2"}}}, {}},
        {"row errors come first",
         {a, a, {{Number_Bytes, "2000"}}},
         "Error row 3!! Number bytes must be between 0 and 1024"},
        {"rows after the end not compared", {a, {{IP_Address, ""}}, a}, {}},
    };
    for (const Case& c : cases) {
        GridTable table = makeSnmpManagerTable();
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            // Each row starts with its own OID 9.<row>, so only the edits create duplicates.
            setValidRow(table, r, QStringLiteral("9.%1").arg(r));
            for (const auto& [column, text] : c.rows[i]) table.setCell(r, column, text);
        }
        const CheckResult result = checkSnmpManager(table, englishTexts());
        EXPECT_EQ(result.passed, c.expected.isEmpty()) << c.name;
        EXPECT_EQ(result.message, c.expected) << c.name;
    }
}

// The check sums a string pool of 1 plus, for each enabled row, the length plus 1 of each counted
// text, and refuses a total above 47104. Counted texts are the OID and, below version 3, the
// community name, even when every row repeats the same one. Version 3 counts the user and the auth
// password, and the priv password only at "Auth Priv".
TEST(SnmpManagerCheck, StringPoolTotal) {
    const QString tooMany = QStringLiteral(
        "Error!! Too many charaters used for Community Name / User, OID, AuthPass and PrivPass");
    // OIDs of `length` characters, distinct per row: "1.<row>.7.7…".
    auto oidFor = [](int row, int length) {
        QString oid = QStringLiteral("1.%1").arg(row);
        while (oid.size() + 2 <= length) oid += QStringLiteral(".7");
        if (oid.size() < length) oid += u'7';
        return oid;
    };
    struct Case {
        const char* name;
        int rows;
        std::function<void(GridTable&, int)> fill;
        bool refused;
    };
    const Case cases[] = {
        // 1 + 512 * 129 = 66049
        {"512 long OIDs, no community", 512,
         [&](GridTable& t, int r) {
             setValidRow(t, r, oidFor(r, 128));
             t.setCell(r, Version, "1");
             t.setCell(r, Community_String, "");
         },
         true},
        // 1 + 300 * 41 + 300 * 121 = 48601, the community name being one and the same text
        {"one long community name counted per row", 300,
         [&](GridTable& t, int r) {
             setValidRow(t, r, oidFor(r, 40));
             t.setCell(r, Community_String, QString(120, u'c'));
         },
         true},
        // 1 + 21 * (129 + 2114) = 47104: exactly the pool
        {"exactly full", 21,
         [&](GridTable& t, int r) {
             setValidRow(t, r, oidFor(r, 128));
             t.setCell(r, Community_String, QString(2113, u'c'));
         },
         false},
        {"one byte more", 21,
         [&](GridTable& t, int r) {
             setValidRow(t, r, oidFor(r, 128));
             // Row 7's community name is one character longer, which raises the total to 47105,
             // one over the pool.
             t.setCell(r, Community_String, QString(r == 7 ? 2114 : 2113, u'c'));
         },
         true},
        // Version 3: user, auth and priv passwords count, the community name does not.
        {"v3 exactly full", 21,
         [&](GridTable& t, int r) {
             setValidRow(t, r, oidFor(r, 128));
             // 1 + 21 * (129 + 1001 + 601 + 512) = 47104 exactly, and the 5000-character community
             // name adds nothing.
             const std::pair<int, QString> v3[] = {{Version, "3"},
                                                   {Community_String, QString(5000, u'c')},
                                                   {Security_Level, "Auth Priv"},
                                                   {User, QString(1000, u'u')},
                                                   {Auth_Pass, QString(600, u'a')},
                                                   {Priv_Pass, QString(511, u'p')},
                                                   {Auth_Mode, "MD5"},
                                                   {Priv_Mode, "DES"}};
             for (const auto& [column, text] : v3) t.setCell(r, column, text);
         },
         false},
        {"v3 with a longer priv password", 21,
         [&](GridTable& t, int r) {
             // One more priv password character per row gives 47104 + 21 = 47125, over the pool.
             setValidRow(t, r, oidFor(r, 128));
             const std::pair<int, QString> v3[] = {{Version, "3"},
                                                   {Security_Level, "Auth Priv"},
                                                   {User, QString(1000, u'u')},
                                                   {Auth_Pass, QString(600, u'a')},
                                                   {Priv_Pass, QString(512, u'p')},
                                                   {Auth_Mode, "MD5"},
                                                   {Priv_Mode, "DES"}};
             for (const auto& [column, text] : v3) t.setCell(r, column, text);
         },
         true},
        {"v3 without privacy: priv password not counted", 21,
         [&](GridTable& t, int r) {
             // Without the 9001 for the priv password, the total is 1 + 21 * (129 + 1001 + 601) =
             // 36352, within the pool.
             setValidRow(t, r, oidFor(r, 128));
             const std::pair<int, QString> v3[] = {{Version, "3"},
                                                   {Security_Level, "Auth NoPriv"},
                                                   {User, QString(1000, u'u')},
                                                   {Auth_Pass, QString(600, u'a')},
                                                   {Priv_Pass, QString(9000, u'p')},
                                                   {Auth_Mode, "MD5"}};
             for (const auto& [column, text] : v3) t.setCell(r, column, text);
         },
         false},
        {"disabled rows not counted", 300,
         [&](GridTable& t, int r) {
             // Only rows 1 to 250 stay enabled: 1 + 250 * (41 + 121) = 40501, within the pool,
             // whereas all 300 enabled rows are refused, as in the second case.
             setValidRow(t, r, oidFor(r, 40));
             t.setCell(r, Community_String, QString(120, u'c'));
             if (r > 250) t.setCell(r, Enable, "N");
         },
         false},
    };
    for (const Case& c : cases) {
        GridTable table = makeSnmpManagerTable();
        for (int r = 1; r <= c.rows; ++r) c.fill(table, r);
        const CheckResult result = checkSnmpManager(table, englishTexts());
        EXPECT_EQ(result.passed, !c.refused) << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(result.message, c.refused ? tooMany : QString()) << c.name;
    }
}

// Rows are read by position whatever the element and root names are, and comments are skipped.
// Missing attributes default to Enable "Y", the four flags On_Change, On_Command, On_Timer and
// Cancel "N", ConvertFrom "None", and empty elsewhere. An attribute given as empty stays empty,
// and values are kept untrimmed.
TEST(SnmpManagerFile, LoadGivesDefaultsForMissingAttributes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Manager.xml");
    ASSERT_TRUE(writeFile(
        path,
        "<!-- first --><Anything><row/><!-- not a row --><item IP_Address=\" 10.0.0.1 \" "
        "ConvertFrom=\"\" Enable=\"N\" On_Timer=\"Y\" Mnemonic=\"Pumpe Nr. 2 – Druck\"/></Anything>"));
    GridTable table = makeSnmpManagerTable();
    const TableLoad load = loadSnmpManager(path, table);
    ASSERT_EQ(load.status, xml::LoadStatus::Loaded);
    // rowTexts lists the 22 data columns, so column c sits at index c - 1.
    QStringList defaults(22, QString());
    defaults[Enable - 1] = "Y";
    for (int c : {On_Change, On_Command, On_Timer, Cancel}) defaults[c - 1] = "N";
    defaults[ConvertFrom - 1] = "None";
    EXPECT_EQ(table.rowTexts(1), defaults);
    QStringList second = defaults;
    second[Enable - 1] = "N";
    second[IP_Address - 1] = " 10.0.0.1 ";
    second[ConvertFrom - 1] = "";
    second[On_Timer - 1] = "Y";
    second[Mnemonic - 1] = "Pumpe Nr. 2 – Druck";
    EXPECT_EQ(table.rowTexts(2), second);
    // Row 3 was not in the file and is reset: only Enable holds "Y".
    QStringList reset(22, QString());
    reset[0] = "Y";
    EXPECT_EQ(table.rowTexts(3), reset);
    // Row 1's number text is "1" in this table.
    EXPECT_EQ(table.numberText(1), "1");
}

// 520 rows meet a capacity of 512, so 8 are counted as not loaded and tableEnd is 513. The
// addresses only need to be non-blank so that none ends the table.
TEST(SnmpManagerFile, SurplusRowsAndBrokenFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Manager.xml");
    QByteArray rows;
    for (int i = 0; i < 520; ++i) rows += "<row IP_Address=\"10.0.0." + QByteArray::number(i % 250) + "\"/>";
    ASSERT_TRUE(writeFile(path, "<SNMP_Manager_Access>" + rows + "</SNMP_Manager_Access>"));
    GridTable table = makeSnmpManagerTable();
    TableLoad load = loadSnmpManager(path, table);
    EXPECT_EQ(load.rowsNotLoaded, 8);
    EXPECT_EQ(table.tableEnd(), 513);

    ASSERT_TRUE(writeFile(path, "<SNMP_Manager_Access>\n<row IP_Address=\"1\">\n</SNMP_Manager_Access>"));
    table = makeSnmpManagerTable();
    load = loadSnmpManager(path, table);
    EXPECT_EQ(load.status, xml::LoadStatus::Failed);
    ASSERT_TRUE(load.error.has_value());
    EXPECT_EQ(load.error->line, 3);
    EXPECT_TRUE(load.error->message().startsWith(path + ": line 3, column "))
        << load.error->message().toStdString();
    EXPECT_EQ(table.tableEnd(), 1);

    // The file check reports the load error text unchanged, and a missing file passes.
    const CheckResult check = checkSnmpManagerFile(path, englishTexts());
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.message, load.error->message());
    EXPECT_TRUE(checkSnmpManagerFile(dir.filePath("none.xml"), englishTexts()).passed);
}

// Save writes the 22 attributes in column order with texts as typed, including blanks and "*".
// Disabled row 2 is still written, but row 3's empty address ends the list, so valid row 4 is
// dropped. An empty table gives a self-closing root followed by the version comment.
TEST(SnmpManagerFile, SaveWritesEntriesWithAttributesInOrderAndTextsAsTyped) {
    GridTable table = makeSnmpManagerTable();
    for (int c = 1; c <= 22; ++c) table.setCell(1, c, QStringLiteral("c%1").arg(c));
    table.setCell(1, IP_Address, " 10.0.0.1 ");
    table.setCell(1, ConvertFrom, "Float * 10");
    setValidRow(table, 2);
    table.setCell(2, Enable, "N");
    setValidRow(table, 4);  // after the empty address of row 3: dropped
    const QByteArray expected =
        "<SNMP_Manager_Access>"
        "<row Enable=\"c1\" IP_Address=\" 10.0.0.1 \" Version=\"c3\" Community_String=\"c4\" OID=\"c5\" "
        "Type=\"c6\" "
        "Mode=\"c7\" On_Change=\"c8\" On_Command=\"c9\" On_Timer=\"c10\" Time=\"c11\" Position=\"c12\" "
        "Number_Bytes=\"c13\" ConvertFrom=\"Float * 10\" Cancel=\"c15\" User=\"c16\" Auth_Pass=\"c17\" "
        "Priv_Pass=\"c18\" Security_Level=\"c19\" Auth_Mode=\"c20\" Priv_Mode=\"c21\" Mnemonic=\"c22\"/>"
        "<row Enable=\"N\" IP_Address=\"192.168.1.30\" Version=\"2\" Community_String=\"public\" "
        "OID=\"1.3.6.1.2.1.1.3.0\" Type=\"Int\" Mode=\"Get\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" "
        "Time=\"\" Position=\"0\" Number_Bytes=\"4\" ConvertFrom=\"None\" Cancel=\"N\" User=\"\" "
        "Auth_Pass=\"\" "
        "Priv_Pass=\"\" Security_Level=\"\" Auth_Mode=\"\" Priv_Mode=\"\" Mnemonic=\"uptime\"/>"
        "</SNMP_Manager_Access><!--SW_VERSION = 1.000-->";
    EXPECT_EQ(serializeSnmpManager(table), expected);
    EXPECT_EQ(serializeSnmpManager(makeSnmpManagerTable()),
              QByteArray("<SNMP_Manager_Access/><!--SW_VERSION = 1.000-->"));
}

// Every cell holds leading and trailing blanks, quotes, "<", "&", ">" and "'", and each Mnemonic
// also holds non-ASCII text and a tab. No address is blank, so every row is saved and must read
// back unchanged.
TEST(SnmpManagerFile, SaveThenLoadOfAFullTableReproducesEveryCell) {
    GridTable table = makeSnmpManagerTable();
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 1; c < table.columnCount(); ++c) {
            table.setCell(r, c, QStringLiteral(" %1/%2 \"<&>' ").arg(r).arg(c));
        }
        table.setCell(r, Mnemonic, QStringLiteral("Zähler №%1 — 温度センサー ✓\t").arg(r));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Manager.xml");
    ASSERT_EQ(saveSnmpManager(path, table), std::nullopt);
    GridTable again = makeSnmpManagerTable();
    const TableLoad load = loadSnmpManager(path, again);
    EXPECT_EQ(load.rowsNotLoaded, 0);
    for (int r = 1; r < table.rowCount(); ++r) ASSERT_EQ(again.rowTexts(r), table.rowTexts(r)) << "row " << r;
}

// The column list has 23 entries, column 0 plus the 22 data columns, so indexing it by Position
// gives that column's definition. Position is a number with a maximum of 1439, and the table has
// 512 data rows.
TEST(SnmpManagerFile, PositionTakesTheDataArrayIndexes) {
    const GridColumn& position = snmpManagerColumns()[Position];
    EXPECT_EQ(position.kind, CellKind::Number);
    EXPECT_EQ(position.maximum, 1439);
    EXPECT_EQ(snmpManagerColumns().size(), 23u);
    EXPECT_EQ(makeSnmpManagerTable().dataRowCount(), 512);
}
