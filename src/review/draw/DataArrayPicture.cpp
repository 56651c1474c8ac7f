/*
 * Draws the data array as a 64-column grid of byte cells, with byte numbers on the left, column
 * numbers on top and a legend below. The constructor divides a given area into that layout. cell
 * and byteAt convert between byte numbers and cell rectangles of the same layout, and paint
 * colours each cell from the DataArrayMap. writeDataArraySvg paints the same picture at its
 * preferred size into an in-memory SVG and then writes it out.
 */
#include "review/draw/DataArrayPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "base/AtomicWrite.h"
#include "review/ReviewTexts.h"
#include "text/StringTable.h"

namespace quorvel::review {

namespace {

constexpr double kLabelWidth = 38;    // byte numbers left of each line
constexpr double kHeaderHeight = 16;  // column numbers above the grid
constexpr double kLegendHeight = 26;
constexpr double kGap = 1;  // between cells
constexpr int kLabelPixels = 10;
constexpr int kColumnLabelStep = 8;

const QColor kFree(0xE4, 0xE6, 0xEA);
const QColor kGet(0x2F, 0x6F, 0xC9);
const QColor kDownlink(0x2E, 0x9E, 0x5B);
const QColor kSend(0xF2, 0x9C, 0x1F);
const QColor kConflict(0xD6, 0x2D, 0x20);
const QColor kText(0x44, 0x44, 0x44);

// One fill per byte, by priority: a conflict outranks a Get write, which outranks a downlink
// write. Uplink sends are drawn separately, by sendBar.
QColor fillOf(const ByteUse& use) {
    if (use.conflict()) return kConflict;
    if (use.getWriters > 0) return kGet;
    if (use.downlinkWriters > 0) return kDownlink;
    return kFree;
}

// The part of a cell that shows that an uplink sends the byte.
QRectF sendBar(const QRectF& cell) {
    // 38 % of the cell height, rounded and never below 2 pixels: a 13-pixel cell gets a 5-pixel
    // bar along its bottom.
    const double h = std::max(2.0, std::round(cell.height() * 0.38));
    return {cell.left(), cell.bottom() - h, cell.width(), h};
}

QFont labelFont(const QPainter& painter) {
    QFont font = painter.font();
    font.setPixelSize(kLabelPixels);
    return font;
}

}  // namespace

// In the order of the PictureTexts fields.
PictureTexts pictureTexts(const StringTable& texts) {
    return {texts[text::kGetWrites], texts[text::kDownlinkWrites], texts[text::kUplinkSends],
            texts[text::kConflict]};
}

DataArrayPicture::DataArrayPicture(const QRectF& area) {
    // The space left for cells after the labels, header and legend, at least 1 so the cell sizes
    // never reach zero or go negative.
    const double width = std::max(1.0, area.width() - kLabelWidth);
    const double height = std::max(1.0, area.height() - kHeaderHeight - kLegendHeight);
    // Cells share the area evenly, so the grid is exactly kColumns by kLines cells, 64 by 24.
    cellWidth_ = width / kColumns;
    cellHeight_ = height / kLines;
    grid_ = QRectF(area.left() + kLabelWidth, area.top() + kHeaderHeight, cellWidth_ * kColumns,
                   cellHeight_ * kLines);
    // The legend starts 8 pixels below the grid and fills the rest of its band.
    legend_ = QRectF(grid_.left(), grid_.bottom() + 8, grid_.width(), kLegendHeight - 8);
}

QSize DataArrayPicture::preferredSize() {
    // 15 by 13 pixels a cell: 38 + 64 × 15 = 998 wide and 16 + 26 + 24 × 13 = 354 high.
    return {static_cast<int>(kLabelWidth) + kColumns * 15,
            static_cast<int>(kHeaderHeight + kLegendHeight) + kLines * 13};
}

QRectF DataArrayPicture::cell(int byte) const {
    const int line = byte / kColumns;
    const int column = byte % kColumns;
    return {grid_.left() + column * cellWidth_, grid_.top() + line * cellHeight_, cellWidth_ - kGap,
            cellHeight_ - kGap};
}

std::optional<int> DataArrayPicture::byteAt(QPointF point) const {
    if (!grid_.contains(point)) return std::nullopt;
    // QRectF::contains counts the right and bottom edges as inside, where the division gives 64 or
    // 24. Clamping puts such points in the last column or line.
    const int column = std::clamp(static_cast<int>((point.x() - grid_.left()) / cellWidth_), 0, kColumns - 1);
    const int line = std::clamp(static_cast<int>((point.y() - grid_.top()) / cellHeight_), 0, kLines - 1);
    return line * kColumns + column;
}

void DataArrayPicture::paint(QPainter& painter, const DataArrayMap& map, const PictureTexts& texts) const {
    painter.save();
    // With antialiasing off, cell edges and gaps stay pixel-sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(labelFont(painter));
    painter.setPen(kText);

    // Column numbers above, the first byte of each line at the left.
    for (int column = 0; column < kColumns; column += kColumnLabelStep) {
        // Labels sit every 8 columns, 0 to 56, at the left edge of their column's cells.
        const QRectF c = cell(column);
        painter.drawText(QRectF(c.left(), grid_.top() - kHeaderHeight, 40, kHeaderHeight - 2),
                         Qt::AlignLeft | Qt::AlignBottom, QString::number(column));
    }
    for (int line = 0; line < kLines; ++line) {
        const QRectF c = cell(line * kColumns);
        painter.drawText(QRectF(grid_.left() - kLabelWidth, c.top(), kLabelWidth - 6, c.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(line * kColumns));
    }

    painter.setPen(Qt::NoPen);
    // Every byte is filled, free ones included, and an uplink's send bar goes on top of the fill.
    for (int byte = 0; byte < kDataArrayBytes; ++byte) {
        const ByteUse& use = map.at(byte);
        const QRectF c = cell(byte);
        painter.fillRect(c, fillOf(use));
        if (use.uplinkReaders > 0) painter.fillRect(sendBar(c), kSend);
    }

    // Legend: a swatch and its text for each colour.
    struct Entry {
        QColor colour;
        bool bar;
        const QString* text;
    };
    const Entry entries[] = {{kGet, false, &texts.getWrites},
                             {kDownlink, false, &texts.downlinkWrites},
                             {kSend, true, &texts.uplinkSends},
                             {kConflict, false, &texts.conflict}};
    // Metrics of the label font set above, so the measured widths match the drawn text.
    const QFontMetricsF metrics(painter.font());
    double x = legend_.left();
    for (const Entry& e : entries) {
        // Swatches are 14 by 12 and centred vertically in the legend. The send entry shows its bar
        // on a free swatch, as in the grid.
        const QRectF swatch(x, legend_.top() + (legend_.height() - 12) / 2, 14, 12);
        if (e.bar) {
            painter.fillRect(swatch, kFree);
            painter.fillRect(sendBar(swatch), e.colour);
        } else {
            painter.fillRect(swatch, e.colour);
        }
        // Each entry moves x past the swatch, a 6-pixel gap, the text width and 24 pixels before
        // the next entry.
        x = swatch.right() + 6;
        painter.setPen(kText);
        const double width = metrics.horizontalAdvance(*e.text);
        painter.drawText(QRectF(x, legend_.top(), width + 2, legend_.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, *e.text);
        painter.setPen(Qt::NoPen);
        x += width + 24;
    }
    painter.restore();
}

std::optional<QString> writeDataArraySvg(const QString& path, const DataArrayMap& map,
                                         const PictureTexts& texts, const QString& title) {
    const QSize size = DataArrayPicture::preferredSize();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        // A white background, with a 4-pixel margin around the picture.
        DataArrayPicture(QRectF(4, 4, size.width() - 8, size.height() - 8)).paint(painter, map, texts);
    }
    buffer.close();
    // Returns the write's failure reason, or none when the file was written.
    return writeFileAtomically(path, buffer.data());
}

}  // namespace quorvel::review
