// Cursors: the system's shapes by their Windows ids and the engine's own pictures.

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>

#include "platform/cursor_images.h"
#include "platform/gui_app.h"
#include "platform/window.h"
#include "platform/window_impl.h"

// An HCURSOR is the address of one of these, as LoadCursor hands it out.
struct VzCursor {
    QCursor shape;
};

namespace {

// Cursors are made once and kept for the life of the process, so a handle never dangles.
struct CursorCache {
    std::map<int, std::unique_ptr<VzCursor>> byId;
};
CursorCache cursors;

// Leaves *shape untouched when the id is unknown.
bool SystemShape(int id, Qt::CursorShape* shape) {
    switch (id) {
        case IDC_ARROW: *shape = Qt::ArrowCursor; return true;
        case IDC_IBEAM: *shape = Qt::IBeamCursor; return true;
        case IDC_WAIT: *shape = Qt::WaitCursor; return true;
        case IDC_CROSS: *shape = Qt::CrossCursor; return true;
        case IDC_UPARROW: *shape = Qt::UpArrowCursor; return true;
        case IDC_SIZENWSE: *shape = Qt::SizeFDiagCursor; return true;
        case IDC_SIZENESW: *shape = Qt::SizeBDiagCursor; return true;
        case IDC_SIZEWE: *shape = Qt::SizeHorCursor; return true;
        case IDC_SIZENS: *shape = Qt::SizeVerCursor; return true;
        case IDC_SIZEALL: *shape = Qt::SizeAllCursor; return true;
        case IDC_NO: *shape = Qt::ForbiddenCursor; return true;
        case IDC_HAND: *shape = Qt::PointingHandCursor; return true;
        case IDC_APPSTARTING: *shape = Qt::BusyCursor; return true;
        case IDC_HELP: *shape = Qt::WhatsThisCursor; return true;
        default: return false;
    }
}

// Each picture character becomes one 0xAARRGGBB pixel: '#' opaque black, 'o' opaque white, any
// other character fully transparent. The rows must hold 32 x 32 characters, since no length is
// checked.
QCursor PictureCursor(const VzCursorImage& image) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < 32; ++x) {
            const char c = image.rows[y][x];
            row[x] = c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u;
        }
    }
    return QCursor(QPixmap::fromImage(picture), image.hotX, image.hotY);
}

}  // namespace

// The first call for an id makes its cursor and later calls return the same handle. An engine
// picture wins over a system shape of the same id. Failures are not cached, so a call that failed
// for want of an application can succeed later.
HCURSOR LoadCursor(int id) {
    const auto found = cursors.byId.find(id);
    if (found != cursors.byId.end())
        return found->second.get();
    Qt::CursorShape shape = Qt::ArrowCursor;
    const VzCursorImage* image = FindCursorImage(id);
    if (!image && !SystemShape(id, &shape))
        return nullptr;
    // Pixmaps and cursors need the GUI application. It is asked for only once the id is known to
    // have a shape.
    if (!EnsureGuiApplication())
        return nullptr;
    auto cursor = std::make_unique<VzCursor>();
    cursor->shape = image ? PictureCursor(*image) : QCursor(shape);
    // Taken before the move, which leaves the local pointer empty.
    const HCURSOR handle = cursor.get();
    cursors.byId.emplace(id, std::move(cursor));
    return handle;
}

// Compares addresses without reading through the handle, so null or a foreign value simply finds
// nothing. The search is linear over the cursors loaded so far.
const QCursor* CursorOf(HCURSOR cursor) {
    for (const auto& [id, held] : cursors.byId) {
        if (held.get() == cursor)
            return &held->shape;
    }
    return nullptr;
}

bool IsCursor(HCURSOR cursor) {
    return cursor && CursorOf(cursor) != nullptr;
}

// Works only with an application that already exists; unlike LoadCursor it does not ask for one.
// GetCursorPos follows the same rule.
bool SetCursorPos(int x, int y) {
    if (!GuiApplicationExists())
        return false;
    QCursor::setPos(x, y);
    return true;
}

bool GetCursorPos(VzPoint* point) {
    if (!point || !GuiApplicationExists())
        return false;
    const QPoint at = QCursor::pos();
    *point = VzPoint{at.x(), at.y()};
    return true;
}
