#include "ui/program_icon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <initializer_list>

QPixmap IconeProgrammePixmap(int size) {
    if (size < 1)
        size = 1;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);  // drawn on a 64 x 64 grid

    // The background: a rounded square of the program's blue.
    QPainterPath back;
    back.addRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    p.fillPath(back, QColor(0x1f, 0x4e, 0x79));

    // The facade in perspective: its left edge nearer (taller) than its right.
    const QPolygonF facade({QPointF(12, 12), QPointF(52, 20), QPointF(52, 46), QPointF(12, 54)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xe8, 0xd5));
    p.drawPolygon(facade);

    // Its windows: a 3 x 2 grid whose cells shrink with the distance.
    p.setBrush(QColor(0x3a, 0x6e, 0x9e));
    const auto at = [&](double u, double v) {
        // Bilinear position inside the facade, u across (0 left, 1 right), v down (0 top, 1 bottom).
        const QPointF top = facade[0] * (1 - u) + facade[1] * u;
        const QPointF bottom = facade[3] * (1 - u) + facade[2] * u;
        return top * (1 - v) + bottom * v;
    };
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            const double u0 = 0.1 + column * 0.3;
            const double v0 = 0.15 + row * 0.45;
            const double u1 = u0 + 0.2;
            const double v1 = v0 + 0.3;
            p.drawPolygon(QPolygonF({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}));
        }
    }

    // The four calibration points on its corners.
    p.setBrush(QColor(0xf0, 0x8a, 0x24));
    p.setPen(QPen(Qt::white, 1.2));
    for (const QPointF& corner : facade)
        p.drawEllipse(corner, 4.2, 4.2);
    return picture;
}

QIcon IconeProgramme() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(IconeProgrammePixmap(size));
    return icon;
}
