// Row operations of the access-table grid, the paste refusals and the copy flags.
#include <gtest/gtest.h>

#include "access/AccessGrid.h"
#include "access/AccessTestSupport.h"
#include "support/Fakes.h"
#include "text/StringTable.h"

using namespace quorvel;

namespace {

// N, Enable (check), Key (text), Flag (check), Note (text); 4 data rows numbered from 1.
GridTable smallTable() {
    // Column specs in order N, Enable, Key, Flag, Note; the trailing 4 and 1 are the data row
    // count and the number shown on row 1, as the numbering test below relies on.
    return GridTable({{1, 0, CellKind::RowNumber, 40, nullptr, {}, {}},
                      {2, 0, CellKind::Check, 50, "Enable", QStringLiteral("Y"), {}},
                      {3, 0, CellKind::Text, 80, "Key", {}, {}},
                      {4, 0, CellKind::Check, 50, "Flag", QStringLiteral("N"), {}},
                      {5, 0, CellKind::Text, 80, "Note", {}, {}}},
                     4, 1, 2);
}

// Rows 1..4 hold A, B, C, D.
GridTable filledTable() {
    // Enable is left alone, so every row keeps the reset "Y" there; for r = 3 the loop writes Key
    // "C", Flag "N" and Note "c", which is exactly rowOf("C").
    GridTable table = smallTable();
    for (int r = 1; r <= 4; ++r) {
        // The letter is the row's position from 'A': r = 1 gives "A" and r = 4 gives "D".
        const QString name(QChar(u'A' + r - 1));
        table.setCell(r, 2, name);
        table.setCell(r, 3, QStringLiteral("N"));
        table.setCell(r, 4, name.toLower());
    }
    return table;
}

// The four cells filledTable leaves in a row, columns 1 to 4 with column N left out.
QStringList rowOf(const QString& name) {
    return {QStringLiteral("Y"), name, QStringLiteral("N"), name.toLower()};
}
// What delete leaves in the last row, and what insert leaves when Enable is not set: every cell
// blank, the check cells included.
const QStringList kEmptyRow{QString(), QString(), QString(), QString()};
// A reset row: only Enable holds "Y"; the Flag check cell reads blank, not "N".
const QStringList kNewRow{QStringLiteral("Y"), QString(), QString(), QString()};

// rowCount() counts one more than the data rows, so r stops before it and the result has 4 entries
// for smallTable.
std::vector<QStringList> rows(const GridTable& table) {
    std::vector<QStringList> out;
    for (int r = 1; r < table.rowCount(); ++r) out.push_back(table.rowTexts(r));
    return out;
}

}  // namespace

// Reset must overwrite the filled rows and renumber them from the table's first number.
TEST(AccessGrid, ResetGivesEnabledEmptyRowsNumberedFromTheFirstNumber) {
    GridTable table = filledTable();
    table.resetRows();
    for (int r = 1; r < table.rowCount(); ++r) {
        EXPECT_EQ(table.rowTexts(r), kNewRow);
        EXPECT_EQ(table.numberText(r), QString::number(r));
    }
    // Three data rows numbered from 0, so each row shows its position minus one.
    GridTable fromZero(
        {{1, 0, CellKind::RowNumber, 40, nullptr, {}, {}}, {2, 0, CellKind::Check, 50, "E", {}, {}}}, 3, 0,
        1);
    EXPECT_EQ(fromZero.numberText(1), QStringLiteral("0"));
    // Row 3 shows 0 + 3 - 1 = 2.
    EXPECT_EQ(fromZero.numberText(3), QStringLiteral("2"));
}

// A table stores rows only down to the last one given a text other than its reset text; the
// rows below must still read, move and reset like stored ones.
TEST(AccessGrid, RowsBelowTheLastOneGivenATextReadAsResetRows) {
    GridTable table = smallTable();
    for (int r = 1; r < table.rowCount(); ++r) EXPECT_EQ(table.rowTexts(r), kNewRow);
    // A fresh table reads as reset everywhere, and its end is row 1 because no Key cell has text.
    EXPECT_EQ(table.tableEnd(), 1);

    table.setCell(4, 1, QStringLiteral("Y"));  // its reset text: nothing changes
    // Row 2 becomes the last row stored; rows 3 and 4 are still unstored.
    table.setCell(2, 4, QStringLiteral("x"));
    const QStringList xRow{QStringLiteral("Y"), QString(), QString(), QStringLiteral("x")};
    // Only the Note of row 2 differs; the unstored rows below it read as kNewRow.
    EXPECT_EQ(rows(table), (std::vector<QStringList>{kNewRow, xRow, kNewRow, kNewRow}));

    // Row 2 moves into a row not stored yet; the text it carries must survive the move.
    Insert_Grid_Row(table, 2, false);
    // Insert without Enable blanks row 2, moves x to row 3 and the old row 3 to row 4, and drops
    // the old row 4.
    EXPECT_EQ(rows(table), (std::vector<QStringList>{kNewRow, kEmptyRow, xRow, kNewRow}));
    // Row 4 was unstored before the insert moved text into it; writing to it must still take
    // effect.
    table.setCell(4, 1, QStringLiteral("N"));
    EXPECT_EQ(table.cell(4, 1), QStringLiteral("N"));

    table.resetRows();
    // After reset, no trace of x or of the blank inserted row remains.
    EXPECT_EQ(rows(table), (std::vector<QStringList>(4, kNewRow)));
}

TEST(AccessGrid, DeleteMovesRowsUpAndEmptiesTheLastRowCheckCellsIncluded) {
    struct Case {
        int row;
        std::vector<QStringList> expected;
    };
    // Each case names the deleted row and the four rows expected after the delete.
    const Case cases[] = {
        {1, {rowOf("B"), rowOf("C"), rowOf("D"), kEmptyRow}},
        {2, {rowOf("A"), rowOf("C"), rowOf("D"), kEmptyRow}},
        {4, {rowOf("A"), rowOf("B"), rowOf("C"), kEmptyRow}},  // the last row is only emptied
    };
    // Each case starts from a new filled table, so one delete cannot leak into the next case.
    for (const Case& c : cases) {
        GridTable table = filledTable();
        Delete_Grid_Row(table, c.row);
        EXPECT_EQ(rows(table), c.expected) << "row " << c.row;
        // The numbers stay bound to positions: they do not move up with the rows.
        for (int r = 1; r < table.rowCount(); ++r) EXPECT_EQ(table.numberText(r), QString::number(r));
    }
}

TEST(AccessGrid, InsertMovesRowsDownAndDropsTheLastRow) {
    struct Case {
        int row;
        bool setEnable;
        std::vector<QStringList> expected;
    };
    // With setEnable the new row is kNewRow, without it kEmptyRow; in every case D falls off the
    // bottom.
    const Case cases[] = {
        {1, true, {kNewRow, rowOf("A"), rowOf("B"), rowOf("C")}},
        {3, true, {rowOf("A"), rowOf("B"), kNewRow, rowOf("C")}},
        {4, true, {rowOf("A"), rowOf("B"), rowOf("C"), kNewRow}},  // the last row is only emptied
        {2, false, {rowOf("A"), kEmptyRow, rowOf("B"), rowOf("C")}},
    };
    for (const Case& c : cases) {
        GridTable table = filledTable();
        Insert_Grid_Row(table, c.row, c.setEnable);
        EXPECT_EQ(rows(table), c.expected) << "row " << c.row;
    }
}

TEST(AccessGrid, CopyFillsTheBufferWithEveryColumnButN) {
    const GridTable table = filledTable();
    QStringList buffer{QStringLiteral("old")};
    // The buffer is replaced as a whole: "old" goes, and the four cells of row 3 remain.
    Copy_Grid_Row(table, 3, buffer);
    EXPECT_EQ(buffer, rowOf("C"));
    // A reset row copies as its reset texts, "Y" and three blanks.
    Copy_Grid_Row(smallTable(), 2, buffer);  // an empty row can be copied
    EXPECT_EQ(buffer, kNewRow);
}

// Row 2 is the target; refusals come only from the copy flag and the buffer's size, and the
// question only from a text cell with visible content.
TEST(AccessGrid, PasteRefusesAndAsksOnlyWhereItMust) {
    struct Case {
        const char* name;
        bool copiedHere;
        QStringList buffer;
        QStringList target;  // cells of the target row before the paste
        std::deque<bool> answers;
        PasteResult result;
        int refusalText;
        bool asked;
    };
    // Four cells, the shape of a row of this grid.
    const QStringList copied = rowOf("X");
    // Rows with only check cells set, or with only whitespace in their text cells, count as free;
    // a Note alone is enough to ask.
    const Case cases[] = {
        {"nothing copied here", false, copied, rowOf("B"), {}, PasteResult::NothingCopied, 1102, false},
        {"row of another grid", true, copied.mid(1), rowOf("B"), {}, PasteResult::WrongShape, 1101, false},
        {"only check cells set", true, copied, {"Y", "", "Y", ""}, {}, PasteResult::Pasted, 0, false},
        {"blank text cells", true, copied, {"N", "  ", "N", "\t"}, {}, PasteResult::Pasted, 0, false},
        {"row in use, No", true, copied, rowOf("B"), {false}, PasteResult::Declined, 0, true},
        {"row in use, Yes", true, copied, rowOf("B"), {true}, PasteResult::Pasted, 0, true},
        {"only the note used", true, copied, {"N", "", "N", "n"}, {true}, PasteResult::Pasted, 0, true},
    };
    StringTable texts;
    texts.Fill_Default_Texts();
    for (const Case& c : cases) {
        GridTable table = filledTable();
        // The target row is written cell by cell from the case, columns 1 to 4.
        for (int col = 1; col <= 4; ++col) table.setCell(2, col, c.target[col - 1]);
        test::RecordingMessages messages;
        // The queued answers reply to the overwrite question; an empty queue is used only where no
        // question is expected.
        messages.answers = c.answers;
        const PasteResult result = Paste_Grid_Row(table, 2, c.copiedHere, c.buffer, messages, texts);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(pasteRefusalText(result), c.refusalText) << c.name;
        // Only a paste that succeeded changes the row; refusals and a No leave the target as it
        // was.
        EXPECT_EQ(table.rowTexts(2), result == PasteResult::Pasted ? copied : c.target) << c.name;
        // The row above the target must be untouched in every case.
        EXPECT_EQ(table.rowTexts(1), rowOf("A")) << c.name;
        // Refusals add no entry here: the only message Paste_Grid_Row gives is the overwrite
        // question, asked at most once.
        ASSERT_EQ(messages.entries.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(messages.last(),
                      QStringLiteral("Row Already used. Do you want to overwrite the values?"));
        }
    }
}

// One buffer pasted four times onto reset rows: it must not be emptied by a paste, and no row
// asks.
TEST(AccessGrid, TheBufferStaysFilledForManyPastes) {
    GridTable table = smallTable();
    const QStringList buffer = rowOf("Q");
    test::RecordingMessages messages;
    StringTable texts;
    texts.Fill_Default_Texts();
    for (int r = 1; r <= 4; ++r)
        ASSERT_EQ(Paste_Grid_Row(table, r, true, buffer, messages, texts), PasteResult::Pasted);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(table.rowTexts(r), buffer);
    EXPECT_TRUE(messages.entries.empty());
}

TEST(AccessGrid, CopyFlagsBelongToOneGridAtATime) {
    // Two grids, numbered 0 and 1.
    CopyFlags flags(2);
    EXPECT_FALSE(flags.copiedHere(0));
    flags.copied(0);
    EXPECT_TRUE(flags.copiedHere(0));
    EXPECT_FALSE(flags.copiedHere(1));
    // Marking grid 1 clears grid 0, so at most one grid holds the flag at any time.
    flags.copied(1);
    EXPECT_FALSE(flags.copiedHere(0));
    EXPECT_TRUE(flags.copiedHere(1));
    // clear() leaves no grid flagged.
    flags.clear();
    EXPECT_FALSE(flags.copiedHere(0));
    EXPECT_FALSE(flags.copiedHere(1));
}

TEST(AccessGrid, TheTableEndsAtTheFirstBlankKeyCell) {
    GridTable table = filledTable();
    // With every Key cell filled, the end is one past row 4.
    EXPECT_EQ(table.tableEnd(), 5);
    // Whitespace alone counts as blank, so the end moves to row 3.
    table.setCell(3, 2, QStringLiteral(" \t "));
    EXPECT_EQ(table.tableEnd(), 3);
    table.setCell(1, 2, QString());
    // A blank Key cell in row 1 ends the table before any row.
    EXPECT_EQ(table.tableEnd(), 1);
}
