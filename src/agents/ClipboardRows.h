// Rows of an access table as tab-separated text, the form spreadsheets copy and paste: columns
// 1..C-1 of each row, one line per row, fields quoted as spreadsheets quote them.
#pragma once

#include <QString>
#include <vector>

namespace quorvel {
class GridTable;
class Messages;
class StringTable;
}  // namespace quorvel

namespace quorvel::agents {

[[nodiscard]] QString rowsAsText(const GridTable& table, const std::vector<int>& rows);

// Pastes the lines of `text` into consecutive rows from `firstRow` (as many cells of each line as
// the table has columns, from column 1). When one of the rows holds something, the overwrite
// question is asked once; on No nothing changes. Lines past the last row are dropped. Returns
// the number of rows written.
int pasteRowsText(GridTable& table, int firstRow, const QString& text, Messages& messages,
                  const StringTable& texts);

}  // namespace quorvel::agents
