/*
 * Converts grid rows to tab-separated text and back. rowsAsText quotes each cell with csvField.
 * pasteRowsText parses the text with parseDelimited and writes it into the table cell by cell.
 * Column 0 is skipped both ways, so text field k lands in column k+1.
 */
#include "agents/ClipboardRows.h"

#include <QStringList>

#include "access/AccessGrid.h"
#include "agents/TableCsv.h"
#include "base/Platform.h"
#include "text/StringTable.h"

namespace quorvel::agents {

namespace {
// Index into `texts` of the question asked before rows holding data are overwritten.
constexpr int kOverwriteQuestion = 1100;
}  // namespace

QString rowsAsText(const GridTable& table, const std::vector<int>& rows) {
    QByteArray out;
    for (const int r : rows) {
        QList<QByteArray> fields;
        for (int c = 1; c < table.columnCount(); ++c) fields << csvField(table.cell(r, c));
        // Each listed row ends in a newline, so an empty `rows` gives an empty string.
        out += fields.join('\t') + '\n';
    }
    return QString::fromUtf8(out);
}

int pasteRowsText(GridTable& table, int firstRow, const QString& text, Messages& messages,
                  const StringTable& texts) {
    const std::optional<std::vector<std::vector<QString>>> lines = parseDelimited(text.toUtf8(), '\t');
    if (!lines || lines->empty()) return 0;
    // Rows run up to dataRowCount inclusive: pasting 5 lines at row 8 of 10 gives min(5, 10-8+1) =
    // 3, so rows 8, 9 and 10 are written.
    const int count = std::min(static_cast<int>(lines->size()), table.dataRowCount() - firstRow + 1);
    bool inUse = false;
    for (int i = 0; i < count; ++i) inUse = inUse || table.rowInUse(firstRow + i);
    // One question covers every target row, and a No returns 0 before any cell changes.
    if (inUse && !messages.question(texts[kOverwriteQuestion])) return 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<QString>& fields = (*lines)[static_cast<size_t>(i)];
        // Fields past the last column are dropped, and a short line leaves its remaining cells as
        // they were.
        for (int c = 1; c < table.columnCount() && c - 1 < static_cast<int>(fields.size()); ++c) {
            table.setCell(firstRow + i, c, fields[static_cast<size_t>(c - 1)]);
        }
    }
    return count;
}

}  // namespace quorvel::agents
