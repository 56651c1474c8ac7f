// The picture of the data array: 1536 cells, 64 to a line, coloured by who writes and who sends
// each byte, with conflicts marked and a legend below. One routine paints it on any QPainter, so
// the Review window and `quorvel-cli review --svg` show the same picture.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

#include "review/DataArrayMap.h"

class QPainter;

namespace quorvel {
class StringTable;
}

namespace quorvel::review {

// The legend's texts.
struct PictureTexts {
    QString getWrites;
    QString downlinkWrites;
    QString uplinkSends;
    QString conflict;
};
[[nodiscard]] PictureTexts pictureTexts(const StringTable& texts);

class DataArrayPicture final {
public:
    static constexpr int kColumns = 64;
    static constexpr int kLines = kDataArrayBytes / kColumns;

    // The picture laid out in `area`.
    explicit DataArrayPicture(const QRectF& area);

    // The size at which cells are comfortably readable.
    [[nodiscard]] static QSize preferredSize();

    [[nodiscard]] QRectF cell(int byte) const;
    // The byte whose cell holds `point`; none outside the grid.
    [[nodiscard]] std::optional<int> byteAt(QPointF point) const;

    void paint(QPainter& painter, const DataArrayMap& map, const PictureTexts& texts) const;

private:
    QRectF grid_;  // the cells
    QRectF legend_;
    double cellWidth_ = 0;
    double cellHeight_ = 0;
};

// Writes the picture as an SVG file (replaced atomically); the system's reason on failure.
// Needs a QGuiApplication (the offscreen platform will do) for the fonts.
[[nodiscard]] std::optional<QString> writeDataArraySvg(const QString& path, const DataArrayMap& map,
                                                       const PictureTexts& texts, const QString& title);

}  // namespace quorvel::review
