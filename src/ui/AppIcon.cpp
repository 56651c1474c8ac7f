/*
 * Draws the icon with QPainter on a fixed 256-unit grid. paintAppIcon maps that grid onto the
 * target rectangle and paints five layers in a fixed order, each over the last: waves, antenna,
 * box, port, lamps. Because the box comes after the antenna, it hides the lower part of the
 * antenna's foot. appIcon renders the drawing into transparent pixmaps at seven pixel sizes and
 * gathers them into one QIcon.
 */
#include "ui/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace quorvel {

namespace {

// The drawing is made on a 256 x 256 grid and scaled to the target.
constexpr qreal kGrid = 256.0;

// Shared by the waves and the antenna, so the arcs are centred on the antenna's ball.
const QPointF kAntennaTip(188, 44);

void paintWaves(QPainter& p) {
    QPen pen(QColor(0xf5, 0x9e, 0x0b), 9, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Two arcs on each side of the antenna tip, as a radio sending.
    for (const qreal radius : {24.0, 42.0}) {
        const QRectF circle(kAntennaTip.x() - radius, kAntennaTip.y() - radius, 2 * radius, 2 * radius);
        // Qt measures angles in degrees, counter-clockwise from three o'clock. Starting at -40 and
        // sweeping 80 degrees gives the right arc (-40 to 40); starting at 140 gives the left arc
        // (140 to 220).
        for (const qreal start : {-40.0, 140.0}) {
            QPainterPath arc;
            // Moving to the arc's start first keeps the path from drawing a line in from its
            // origin.
            arc.arcMoveTo(circle, start);
            arc.arcTo(circle, start, 80.0);
            p.drawPath(arc);
        }
    }
}

void paintAntenna(QPainter& p) {
    // The gradient runs across the mast's 16-unit width, centred on the tip.
    QLinearGradient metal(kAntennaTip.x() - 8, 0, kAntennaTip.x() + 8, 0);
    metal.setColorAt(0.0, QColor(0x5b, 0x64, 0x6e));
    metal.setColorAt(0.5, QColor(0x8d, 0x97, 0xa1));
    metal.setColorAt(1.0, QColor(0x3c, 0x43, 0x4b));
    p.setPen(QPen(QColor(0x26, 0x2b, 0x31), 2));
    p.setBrush(metal);
    // The mast runs 72 units down from the tip at y 44 to y 116, the top of the box.
    p.drawRoundedRect(QRectF(kAntennaTip.x() - 7, kAntennaTip.y(), 14, 72), 6, 6);
    // The foot that holds it on the box.
    p.drawRoundedRect(QRectF(kAntennaTip.x() - 16, 106, 32, 14), 4, 4);
    // The gradient centre is moved up and to the left to place a highlight on the ball.
    QRadialGradient ball(kAntennaTip + QPointF(-3, -3), 12);
    ball.setColorAt(0.0, QColor(0xd8, 0xdd, 0xe2));
    ball.setColorAt(1.0, QColor(0x4a, 0x52, 0x5a));
    p.setBrush(ball);
    // The ball is drawn after the mast, so it covers the mast's rounded top.
    p.drawEllipse(kAntennaTip, 11, 11);
}

void paintBox(QPainter& p) {
    // The body spans x 20 to 236 and y 116 to 232.
    const QRectF body(20, 116, 216, 116);
    QLinearGradient shade(0, body.top(), 0, body.bottom());
    shade.setColorAt(0.0, QColor(0x5a, 0x92, 0xd6));
    shade.setColorAt(1.0, QColor(0x1f, 0x4e, 0x8c));
    p.setPen(QPen(QColor(0x16, 0x36, 0x63), 4));
    p.setBrush(shade);
    p.drawRoundedRect(body, 22, 22);
    // A light edge along the top, as on a moulded case.
    p.setPen(QPen(QColor(255, 255, 255, 90), 4, Qt::SolidLine, Qt::RoundCap));
    // The edge is inset 24 units from each side so that it clears the corners, whose radius is 22.
    p.drawLine(QPointF(body.left() + 24, body.top() + 8), QPointF(body.right() - 24, body.top() + 8));
    // The front panel.
    p.setPen(QPen(QColor(0x12, 0x2c, 0x52), 2));
    p.setBrush(QColor(0x17, 0x33, 0x5c));
    // The panel spans x 36 to 220 and y 140 to 216: 16 units inside the body on the left, right
    // and bottom, and 24 at the top.
    p.drawRoundedRect(QRectF(36, 140, 184, 76), 12, 12);
}

void paintPort(QPainter& p) {
    // A network socket: the square opening with the latch slot below.
    QPainterPath socket;
    // The opening spans x 52 to 120. The slot below it spans x 70 to 102, centred on the same x of
    // 86, and is 12 units deep.
    socket.moveTo(52, 152);
    socket.lineTo(120, 152);
    socket.lineTo(120, 192);
    socket.lineTo(102, 192);
    socket.lineTo(102, 204);
    socket.lineTo(70, 204);
    socket.lineTo(70, 192);
    socket.lineTo(52, 192);
    socket.closeSubpath();
    p.setPen(QPen(QColor(0xc9, 0xd2, 0xdc), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(0x0b, 0x10, 0x16));
    p.drawPath(socket);
    // Its eight contacts.
    p.setPen(QPen(QColor(0xe8, 0xb9, 0x3c), 3, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 8; ++i) {
        // The contacts stand 8 units apart, from x 59 to 115, inside the opening.
        const qreal x = 59 + i * 8;
        p.drawLine(QPointF(x, 156), QPointF(x, 170));
    }
}

void paintLamps(QPainter& p) {
    struct Lamp {
        QPointF centre;
        QColor colour;
    };
    const Lamp lamps[] = {
        {{150, 166}, QColor(0x34, 0xd3, 0x6b)},
        {{180, 166}, QColor(0x34, 0xd3, 0x6b)},
        {{150, 196}, QColor(0xff, 0xb3, 0x00)},
    };
    for (const Lamp& lamp : lamps) {
        // Each lamp is lighter at an off-centre highlight and darker at its rim.
        QRadialGradient glow(lamp.centre + QPointF(-2, -2), 10);
        glow.setColorAt(0.0, lamp.colour.lighter(160));
        glow.setColorAt(1.0, lamp.colour.darker(130));
        p.setPen(QPen(QColor(0x0b, 0x10, 0x16), 2));
        p.setBrush(glow);
        p.drawEllipse(lamp.centre, 8, 8);
    }
    // Ventilation slots.
    p.setPen(QPen(QColor(0x8f, 0xa9, 0xc9), 4, Qt::SolidLine, Qt::RoundCap));
    for (const qreal y : {190.0, 202.0}) p.drawLine(QPointF(172, y), QPointF(204, y));
}

}  // namespace

void paintAppIcon(QPainter& painter, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // Each axis is scaled on its own, so a target that is not square stretches the drawing.
    painter.scale(target.width() / kGrid, target.height() / kGrid);
    paintWaves(painter);
    paintAntenna(painter);
    paintBox(painter);
    paintPort(painter);
    paintLamps(painter);
    painter.restore();
}

QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintAppIcon(painter, QRectF(0, 0, size, size));
        // The painter must end before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace quorvel
