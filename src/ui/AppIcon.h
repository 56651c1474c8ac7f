// The program's icon: the gateway as a small box with its antenna sending and a network port on
// its front. One drawing serves the window icon, the installed PNG sizes and the scalable SVG.
#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

namespace quorvel {

// Paints the icon into `target` (square) with `painter`, on a transparent ground.
void paintAppIcon(QPainter& painter, const QRectF& target);

// The icon at the sizes window systems ask for.
[[nodiscard]] QIcon appIcon();

}  // namespace quorvel
