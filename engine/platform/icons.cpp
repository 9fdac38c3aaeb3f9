// Icons: the engine's own (a pencil over squared paper) and icons loaded from image files.

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/dialog_impl.h"
#include "platform/gui_app.h"
#include "platform/window.h"
#include "platform/window_impl.h"

struct VzIcon {
    // Made only with an application (a pixmap cannot exist before one): engine icons draw theirs when a
    // window first shows them.
    std::optional<QPixmap> picture;
    bool engineIcon = false;
    int size = 0;  // engine icons: drawn at this size when first shown
};

namespace {

struct IconStore {
    std::map<std::pair<int, int>, std::unique_ptr<VzIcon>> engine;  // by id and size, kept for the process
    std::map<const VzIcon*, std::unique_ptr<VzIcon>> loaded;       // from files, until DestroyIcon
};
IconStore icons;

// The engine's icon: a pencil lying across a sheet of squared paper.
QPixmap DrawEngineIcon(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
    const qreal s = size;
    // The sheet, with its grid.
    const QRectF sheet(s * 0.06, s * 0.06, s * 0.82, s * 0.88);
    painter.setPen(QPen(QColor(96, 104, 120), s >= 32 ? 1.5 : 1.0));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(sheet);
    painter.setPen(QPen(QColor(150, 190, 235), 1.0));
    for (int i = 1; i < 4; ++i) {
        const qreal x = sheet.left() + sheet.width() * i / 4.0;
        const qreal y = sheet.top() + sheet.height() * i / 4.0;
        painter.drawLine(QPointF(x, sheet.top() + 1), QPointF(x, sheet.bottom() - 1));
        painter.drawLine(QPointF(sheet.left() + 1, y), QPointF(sheet.right() - 1, y));
    }
    // The pencil, from its point at the lower left to its eraser at the upper right.
    painter.translate(s * 0.22, s * 0.80);
    painter.rotate(-45);
    const qreal length = s * 0.95, width = s * 0.20;
    const qreal tip = length * 0.22, eraser = length * 0.14;
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(tip, -width / 2);
    point.lineTo(tip, width / 2);
    point.closeSubpath();
    painter.setPen(QPen(QColor(60, 40, 20), s >= 32 ? 1.2 : 0.8));
    painter.setBrush(QColor(236, 200, 150));
    painter.drawPath(point);
    painter.setBrush(QColor(40, 40, 40));
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(tip * 0.35, -width * 0.175);
    lead.lineTo(tip * 0.35, width * 0.175);
    lead.closeSubpath();
    painter.drawPath(lead);
    painter.setBrush(QColor(245, 190, 30));
    painter.drawRect(QRectF(tip, -width / 2, length - tip - eraser, width));
    painter.setBrush(QColor(235, 120, 130));
    painter.drawRect(QRectF(length - eraser, -width / 2, eraser, width));
    painter.end();
    return QPixmap::fromImage(picture);
}

}  // namespace

HICON LoadEngineIcon(int id, int size) {
    int natural;
    if (id == 101)
        natural = 16;
    else if (id == 102)
        natural = 32;
    else
        return nullptr;
    if (size <= 0)
        size = natural;
    if (size > 1024)
        return nullptr;
    // The handle exists without an application; its picture is drawn when a window first shows it.
    auto& slot = icons.engine[{id, size}];
    if (!slot) {
        slot = std::make_unique<VzIcon>();
        slot->engineIcon = true;
        slot->size = size;
    }
    return slot.get();
}

HICON LoadIconFile(std::u16string_view path, int size) {
    if (path.empty() || size <= 0 || size > 1024 || !EnsureGuiApplication())
        return nullptr;
    QImage image(ToQt(path));
    if (image.isNull())
        return nullptr;
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    painter.end();
    auto icon = std::make_unique<VzIcon>();
    icon->picture = QPixmap::fromImage(square);
    const HICON handle = icon.get();
    icons.loaded.emplace(handle, std::move(icon));
    return handle;
}

bool IsIcon(HICON icon) {
    if (!icon)
        return false;
    for (const auto& [key, held] : icons.engine) {
        if (held.get() == icon)
            return true;
    }
    return icons.loaded.find(icon) != icons.loaded.end();
}

bool DestroyIcon(HICON icon) {
    const auto it = icons.loaded.find(icon);
    if (it == icons.loaded.end())
        return false;
    icons.loaded.erase(it);
    return true;
}

const QPixmap* IconPicture(HICON icon) {
    if (!IsIcon(icon))
        return nullptr;
    if (!icon->picture) {
        if (!icon->engineIcon || !EnsureGuiApplication())
            return nullptr;
        const_cast<VzIcon*>(icon)->picture = DrawEngineIcon(icon->size);
    }
    return &*icon->picture;
}

intptr_t SetWindowIcon(VzWnd* wnd, uint32_t which, HICON icon) {
    if (icon && !IsIcon(icon))
        return 0;
    HICON& slot = which == ICON_SMALL ? wnd->smallIcon : wnd->bigIcon;
    const HICON previous = slot;
    slot = icon;
    QIcon shown;
    for (HICON each : {wnd->smallIcon, wnd->bigIcon}) {
        if (const QPixmap* picture = IconPicture(each))
            shown.addPixmap(*picture);
    }
    if (wnd->widget)
        wnd->widget->setWindowIcon(shown);
    return reinterpret_cast<intptr_t>(previous);
}
