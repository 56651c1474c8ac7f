// CSV files of the access tables: what export writes, and what import accepts and makes of it.
#include <gtest/gtest.h>

#include "access/LoRaAccessTable.h"
#include "access/SnmpManagerTable.h"
#include "agents/TableCsv.h"

using namespace quorvel;
using namespace quorvel::agents;
using snmp = quorvel::snmp_manager::Column;

// Columns 2 and 5 of the downlink table are StartByte and Mnemonic, as the expected header shows.
TEST(TableCsv, ExportWritesTheHeaderAndTheRowsUpToTheEnd) {
    GridTable table = makeLoRaDownlinkTable();
    table.setCell(1, 2, QStringLiteral("0"));
    table.setCell(1, 5, QStringLiteral("Pump \"A\", left"));
    table.setCell(2, 2, QStringLiteral(" 8 "));
    table.setCell(2, 5, QStringLiteral("Zähler"));
    table.setCell(4, 2, QStringLiteral("99"));  // below the first empty Start Byte: not a row of the table
    // Export starts with the mark and ends every line with CRLF. A field with a quote or comma is
    // quoted with its quotes doubled, and a field with blanks at its ends is quoted so they
    // survive. Enable shows Y on rows the test never set.
    EXPECT_EQ(exportCsv(table), QByteArray("\xEF\xBB\xBF"
                                           "Enable,StartByte,NumByte,FPort,Mnemonic\r\n"
                                           "Y,0,,,\"Pump \"\"A\"\", left\"\r\n"
                                           "Y,\" 8 \",,,Z\xC3\xA4hler\r\n"));
}

TEST(TableCsv, ImportTakesEverySeparatorAndColumnOrder) {
    struct Case {
        const char* what;
        QByteArray file;
    };
    // The same two rows in three forms: commas with the mark and an extra column, semicolons, and
    // tabs with StartByte first and one field unquoted with a leading blank.
    const Case cases[] = {
        {"comma with mark",
         "\xEF\xBB\xBFMnemonic,StartByte,Extra\r\n\"a, b\",5,x\r\n\"c\"\"d\",\" 6\",y\r\n"},
        {"semicolon", "Mnemonic;StartByte\n\"a, b\";5\n\"c\"\"d\";\" 6\"\n"},
        {"tab", "StartByte\tMnemonic\n5\ta, b\n 6\t\"c\"\"d\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridTable table = makeLoRaUplinkTable();
        // Row 3 holds old data that a successful import must clear.
        table.setCell(3, 2, QStringLiteral("old"));
        const CsvImport result = importCsv(c.file, table);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.rowsRead, 2);
        EXPECT_EQ(table.cell(1, 2), QStringLiteral("5"));
        // Column 9 is Mnemonic in the uplink table. Columns are matched by header name, not by
        // position, and unknown headers such as Extra are ignored.
        EXPECT_EQ(table.cell(1, 9), QStringLiteral("a, b"));
        EXPECT_EQ(table.cell(2, 2), QStringLiteral(" 6"));  // blanks are kept
        EXPECT_EQ(table.cell(2, 9), QStringLiteral("c\"d"));
        // Missing columns: the file reader's defaults.
        EXPECT_EQ(table.cell(1, 1), QStringLiteral("Y"));
        EXPECT_EQ(table.cell(1, 4), QStringLiteral("N"));
        EXPECT_EQ(table.cell(1, 3), QString());
        // The old rows are gone.
        EXPECT_EQ(table.cell(3, 2), QString());
    }
}

TEST(TableCsv, ExportThenImportGivesTheSameTable) {
    GridTable table = makeSnmpManagerTable();
    for (int r = 1; r <= 3; ++r) {
        // Column 0 is left alone. Every other cell gets a semicolon, a line break and quotes, all
        // of which need quoting in CSV.
        for (int c = 1; c < table.columnCount(); ++c)
            table.setCell(r, c, QStringLiteral("r%1;c%2\n\"x\"").arg(r).arg(c));
    }
    // An empty Mnemonic in row 2 must come back empty after the round trip.
    table.setCell(2, snmp::Mnemonic, QString());
    GridTable back = makeSnmpManagerTable();
    const CsvImport result = importCsv(exportCsv(table), back);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Row 4 was never set and must still be empty after the import.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(back.rowTexts(r), table.rowTexts(r)) << r;
}

TEST(TableCsv, RowsBeyondTheCapacityAreCounted) {
    QByteArray file = "StartByte\n";
    for (int i = 0; i < 230; ++i) file += QByteArray::number(i) + "\n";
    GridTable table = makeLoRaUplinkTable(false);  // 223 rows
    const CsvImport result = importCsv(file, table);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.rowsRead, 223);
    EXPECT_EQ(result.rowsNotLoaded, 7);
    EXPECT_EQ(table.cell(223, 2), QStringLiteral("222"));
}

TEST(TableCsv, UnreadableFilesAreRefusedAndTheTableKept) {
    // An empty file, a header with no known column, and a quote that is never closed.
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("Foo,Bar\n1,2\n"), QByteArray("StartByte\n\"open\n")}) {
        GridTable table = makeLoRaUplinkTable();
        table.setCell(1, 2, QStringLiteral("7"));
        const CsvImport result = importCsv(bad, table);
        EXPECT_FALSE(result.ok) << bad.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        // A refused import leaves the table exactly as it was.
        EXPECT_EQ(table.cell(1, 2), QStringLiteral("7"));
    }
}
