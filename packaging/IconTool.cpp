// Writes the installed icons from the program's own drawing: the scalable SVG and one PNG per
// size, in the hicolor theme layout: quorvel-icons NAME FOLDER.
#include <QDir>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/AppIcon.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // painting into images and SVG needs no screen
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: quorvel-icons NAME FOLDER\n", stderr);
        return 2;
    }
    const QString name = arguments[1];
    const QDir folder(arguments[2]);

    const QString scalable = folder.filePath(QStringLiteral("scalable/apps"));
    if (!QDir().mkpath(scalable)) return 1;
    QSvgGenerator svg;
    svg.setFileName(QDir(scalable).filePath(name + QStringLiteral(".svg")));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Quorvel"));
    svg.setDescription(QStringLiteral("A gateway with its antenna and a network port"));
    {
        QPainter painter(&svg);
        quorvel::paintAppIcon(painter, QRectF(0, 0, 256, 256));
    }

    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString sized = folder.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(sized)) return 1;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            quorvel::paintAppIcon(painter, QRectF(0, 0, size, size));
        }
        if (!image.save(QDir(sized).filePath(name + QStringLiteral(".png")))) return 1;
    }
    return 0;
}
