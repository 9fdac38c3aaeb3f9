// Draws the fixed pictures of the calculation report shipped in data/general: the program's logo
// LOGO_ZORVIX_64.jpg (64 pixels high: a photo frame turned into its rectified rectangle, and the name) and
// the blank picture blanc.jpg that stands in for a picture the report does not hold.
//
// Build and run once (Qt 6 development files):
//   g++ -std=c++17 -fPIC tools/make_report_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/mkpics
//   QT_QPA_PLATFORM=offscreen /tmp/mkpics data/general

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    QImage logo(224, 64, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        // The photographed façade: a leaning quadrilateral, and the rectangle it becomes.
        const QPolygonF photo({QPointF(6, 54), QPointF(14, 10), QPointF(44, 16), QPointF(42, 50)});
        p.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(photo);
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 3));
        p.setBrush(QColor(0xd6, 0xe6, 0xf4));
        p.drawRect(QRectF(22, 12, 30, 40));
        p.setPen(QPen(QColor(0xc0, 0x50, 0x20), 2));
        p.drawLine(QPointF(14, 10), QPointF(22, 12));
        p.drawLine(QPointF(6, 54), QPointF(22, 52));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x1f, 0x4e, 0x79));
        p.drawText(QRectF(62, 0, 162, 64), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ZORVIX"));
    }
    logo.save(folder + QStringLiteral("/LOGO_ZORVIX_64.jpg"), "JPG", 92);

    QImage blanc(8, 8, QImage::Format_RGB32);
    blanc.fill(Qt::white);
    blanc.save(folder + QStringLiteral("/blanc.jpg"), "JPG", 90);
    return 0;
}
