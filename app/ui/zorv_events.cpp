// The rectification document's engine event procedure, and the rectified view's picture of the photo made
// for exactly the area the view shows.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/events.h"
#include "cadlink/program_commands.h"
#include "rectify/drawing_changed.h"
#include "rectify/homography.h"
#include "rectify/image_pixels.h"
#include "rectify/zorv.h"
#include "ui/frame.h"
#include "base/tools.h"

using namespace vzapi;

namespace {

// The engine events the document follows, in the order they are registered.
constexpr int kZorvEvents[] = {VZ_EVENT_GRIPMOVE, VZ_EVENT_ADDENTITY, VZ_EVENT_SELECT,   VZ_EVENT_ENTERASE,
                               VZ_EVENT_PAINT,    VZ_EVENT_WNDVIEW,   VZ_EVENT_MOUSEMOVE, VZ_EVENT_ENTPROP,
                               VZ_EVENT_WNDTAB,   VZ_EVENT_VIEWBLOCK, 110,                109,
                               VZ_EVENT_EXECMD,   VZ_EVENT_KEYDOWN,   VZ_EVENT_ENTMOVE,   VZ_EVENT_ENTSCALE,
                               VZ_EVENT_ENTROTATE, VZ_EVENT_ENTMIRROR};

// The view commands of undo and redo.
constexpr int kCmdAnnuler = 404;
constexpr int kCmdRefaire = 405;

QString Nombre(double v) { return FormatNombre(QStringLiteral("0.000"), v); }

bool EstMiseEnPage(HANDLE hBloc) { return hBloc != nullptr && vzPropGetBool(hBloc, VZ_PROP_BLOCK_ISLAYOUT) != 0; }

// The frame of the document whose view is win, or null.
TFrame1* FrameDe(cZorv& z, HANDLE win) {
    for (cFrameCalage* f : {z.CadS, z.CadD})
        if (f != nullptr && win != nullptr && f->Fenetre() == win)
            return dynamic_cast<TFrame1*>(f);
    return nullptr;
}

// A user entity changed in place, by a grip or by a command of the view (the arrow keys' move among them):
// its twin follows, and the drawing page's tree lists its new measure.
void SuitEntite(cZorv& z, HANDLE hEnt) {
    z.MAJEnt(hEnt, true);
    if (z.Vue)
        z.Vue->TVAMettreAJour();
}

// A command of the view moves its entities one after the other and reports each. Their twins are redrawn
// once the command is done with them all: a redraw asked for each would be painted at the next entity's
// property event, whose repaint of the palette's tree paints the whole window, both views with it (a
// selection of n entities would cost n paintings of both drawings).
void SuitEntiteDeplacee(cZorv& z, HANDLE hEnt) {
    static bool lotOuvert = false;
    if (!lotOuvert) {
        lotOuvert = true;
        z.DebutLot();
        QTimer::singleShot(0, qApp, [doc = &z] {
            lotOuvert = false;
            if (Zorv == doc)
                doc->FinLot();
        });
    }
    SuitEntite(z, hEnt);
}

// The steps of a dragged grip of the document's frames, by the key of the dragged entity.
void GripDeplace(cZorv& z, HANDLE hEnt, bool source) {
    const int key = vzPropGetInt(hEnt, VZ_PROP_ENT_KEY);
    cFrameCalage::LigneInfinie(hEnt);
    // A calibration element of the source frame: the results follow what moved.
    if (source && key > kKeyPhoto && key < kKeyOrtho) {
        z.SuitCalage();
        return;
    }
    if (key < 20 && z.AutoDraw != 0)
        z.Calcul();
    if (key == kKeyDist1)
        z.Solution();
    if (key < kKeyOrtho) {
        z.CalculCadreDest();
        if (z.CadD)
            z.CadD->Redessine();
    }
    if (key == kKeyOrtho && z.Vue)
        z.Vue->OrthoUpdate();
    if (key > kKeyUser)
        SuitEntite(z, hEnt);
    if (key >= kKeyDist1 && key <= kKeyDist1 + 4 && z.AutoDraw != 0)
        z.Calcul();
}

// Fills the W × H pixels of a 24-bit picture (rows of stride bytes; blue, green, red) with the engine
// colour bgr (0x00BBGGRR).
void RemplitFond(std::vector<uint8_t>& picture, int64_t stride, int W, int H, int bgr) {
    const uint8_t pixel[3] = {uint8_t(bgr >> 16), uint8_t(bgr >> 8), uint8_t(bgr)};
    for (int r = 0; r < H; ++r) {
        uint8_t* out = picture.data() + r * stride;
        for (int c = 0; c < W; ++c, out += 3)
            std::memcpy(out, pixel, 3);
    }
}

void StatutSouris(cZorv& z, const cEvent& e) {
    const double x = e.GetFloat1(), y = e.GetFloat2();
    const HANDLE drw = e.GetDrw();
    if (z.CadS && drw == z.CadS->hDrw)
        z.CadS->Statut(0, Nombre(x) + QStringLiteral("  ") + Nombre(y));
    if (z.CadD && drw == z.CadD->hDrw) {
        gPoint p;
        const double d = z.EloignementPoint(x, y, p);
        z.CadD->Statut(0, Nombre(x) + QStringLiteral("  ") + Nombre(y) + QStringLiteral("   ") + Nombre(p.z) +
                              QStringLiteral("   E: ") + Nombre(d));
    }
}

}  // namespace

void cZorv::InitEvent() {
    for (int type : kZorvEvents)
        vzEventSetProc(type, ZorvEvent, 0, nullptr);
}

// The answer to the engine is set once, at the end: what the document does meanwhile (a recalculation, a
// twin, a redraw) raises events of its own whose answers would otherwise stand as this event's (a paint
// answered 1 by a nested property event would leave the view without its contents).
void ZorvEvent(HANDLE hEvent) {
    if (Zorv == nullptr)
        return;
    int code = 0;
    cZorv& z = *Zorv;
    const cEvent e(hEvent);
    const HANDLE win = e.GetWin();
    const HANDLE winS = z.CadS ? z.CadS->Fenetre() : nullptr;
    const HANDLE winD = z.CadD ? z.CadD->Fenetre() : nullptr;
    switch (e.GetType()) {
    case VZ_EVENT_PAINT:
        if (e.GetInt1() == 0) {
            z.Dessiner(e);
        } else if (e.GetInt1() == 1) {
            for (cFrameCalage* f : {z.CadS, z.CadD})
                if (f && e.GetDrw() == f->hDrw)
                    if (auto* frame = dynamic_cast<TFrame1*>(f))
                        frame->DessinModeAxe(e);
        }
        break;
    case VZ_EVENT_WNDVIEW:
        if (win != nullptr && win == winD) {
            if (EstMiseEnPage(e.GetBlock()) && z.Vue)
                z.Vue->CalculOrtho();
            z.CadD->Redessine();
        }
        break;
    case VZ_EVENT_MOUSEMOVE: {
        // Lines drawn out again and coordinates shown: no change of the drawings.
        const cGardeModifie garde({z.CadS ? z.CadS->hDrw : nullptr, z.CadD ? z.CadD->hDrw : nullptr});
        z.LigneInfinie();
        StatutSouris(z, e);
        code = 1;
        break;
    }
    case VZ_EVENT_MOUSERBDOWN:
        // Over a selection that holds the program's own elements, the frame's menu stands for the view's.
        if (TFrame1* f = FrameDe(z, win); f != nullptr && f->MenuCalage(e.GetInt(1), e.GetInt(2)))
            code = 1;
        break;
    case VZ_EVENT_KEYDOWN:
        // The program's drawing commands end on Return or Space; the keys that would erase the program's own
        // elements are refused.
        if (CmdKeyDown(hEvent))
            code = 1;
        else if (TFrame1* f = FrameDe(z, win); f != nullptr && f->RefuseTouche(e.GetInt1(), e.GetInt(4) != 0))
            code = 1;
        break;
    case VZ_EVENT_ENTMOVE:
    case VZ_EVENT_ENTSCALE:
    case VZ_EVENT_ENTROTATE:
    case VZ_EVENT_ENTMIRROR: {
        // A command of the view (the arrow keys' move among them) moved an entity: the orthophoto page follows
        // its frame at once; the calibration follows once the command is done with every element it moves;
        // a user entity's twin follows it as after a grip move.
        const int key = vzPropGetInt(e.GetEntity(), VZ_PROP_ENT_KEY);
        const bool frames = z.CadS && z.CadD && (e.GetDrw() == z.CadS->hDrw || e.GetDrw() == z.CadD->hDrw);
        if (frames && key == kKeyOrtho && z.Vue)
            z.Vue->OrthoUpdate();
        else if (frames && key > kKeyPhoto && key < kKeyOrtho && z.Vue)
            z.Vue->SuitCalageApres();
        else if (frames && key > kKeyUser)
            SuitEntiteDeplacee(z, e.GetEntity());
        break;
    }
    case VZ_EVENT_VIEWBLOCK:
        if (win != nullptr && (win == winS || win == winD))
            z.Dessiner(e);
        break;
    case VZ_EVENT_ADDENTITY:
        // The tree of the drawing page lists a new entity with its twin at once.
        if (z.MAJEnt(e.GetEntity()) != nullptr && z.Vue)
            z.Vue->TVAMettreAJour();
        break;
    case VZ_EVENT_ENTPROP:
        if (z.Vue) {
            z.Vue->CalibrationModifiee(win);
            z.Vue->TVRepaint();
            if (win != nullptr && win == winD && EstMiseEnPage(e.GetBlock()))
                z.Vue->CalculOrtho();
        }
        code = 1;
        break;
    case VZ_EVENT_ENTERASE:
        code = z.SupprimeEnt(e.GetEntity());
        break;
    case VZ_EVENT_SELECT:
        if (z.CadS && e.GetDrw() == z.CadS->hDrw && z.Vue) {
            const HANDLE ent = e.GetEntity();
            if (vzPropGetInt(ent, VZ_PROP_ENT_KEY) != kKeyPhoto) {
                z.Vue->SelectBouton(ent);
                z.Vue->TVSelectEnt(ent);
            }
        }
        break;
    case VZ_EVENT_GRIPMOVE:
        if (win != nullptr && (win == winS || win == winD))
            GripDeplace(z, e.GetEntity(), win == winS);
        if (z.Vue)
            z.Vue->CalibrationModifiee(win);
        break;
    case VZ_EVENT_EXECMD:
        // An undo or a redo run in either view: the results follow the calibration elements it moved, then
        // the other drawing follows through them.
        if (win != nullptr && (win == winS || win == winD) &&
            (e.GetInt1() == kCmdAnnuler || e.GetInt1() == kCmdRefaire)) {
            z.SuitCalage();
            z.SuitAnnulation(win == winS ? z.CadS->hDrw : z.CadD->hDrw, e.GetInt1() == kCmdRefaire);
        }
        break;
    case VZ_EVENT_WNDTAB:
        if (win != nullptr && win == winD && z.Vue)
            z.Vue->CalculOrtho();
        break;
    default:
        break;
    }
    vzEventReturnCode(code);
}

void cZorv::Dessiner(const cEvent& Event) {
    // The view brought up to date with what the drawings already are: the rectified elements of a solution
    // (a change counted when the solution was made) and the picture of the photo change nothing to save.
    const cGardeModifie garde({CadS ? CadS->hDrw : nullptr, CadD ? CadD->hDrw : nullptr});
    if (HomoChange != 0)
        CalculCadreDest();
    if (CadD && Event.hEvent != nullptr && Event.GetDrw() == CadD->hDrw)
        TransformePartiel(Event.GetBlock());
}

void cZorv::TransformePartiel(HANDLE hBloc) {
    if (NoPartiel != 0 || SansSource != 0 || EstMiseEnPage(hBloc) || CadS == nullptr || CadD == nullptr)
        return;
    HomoDS.Active();
    auto* dest = dynamic_cast<TFrame1*>(CadD);
    const HANDLE win = CadD->Fenetre();
    if (dest == nullptr || win == nullptr || dest->Raster.hEnt == nullptr)
        return;
    const double xmin = vzPropGetFloat(win, VZ_PROP_WND_XMIN);
    const double ymin = vzPropGetFloat(win, VZ_PROP_WND_YMIN);
    const double ymax = vzPropGetFloat(win, VZ_PROP_WND_YMAX);
    const double pix = vzPropGetFloat(win, VZ_PROP_WND_PIXELSIZE);
    const int W = vzPropGetInt(win, VZ_PROP_WND_WIDTH);
    const int H = vzPropGetInt(win, VZ_PROP_WND_HEIGHT);
    const int W2 = CadS->GetWPix() / 2;
    const int H2 = CadS->GetHPix() / 2;
    if (xmin == xminold && ymin == yminold && W == wold && H == hold && pix == pixold && HomoChange == 0)
        return;
    if (W2 == 0 || H2 == 0 || W <= 0 || H <= 0 || !(pix > 0))
        return;

    vzEventsEnable(0);
    HomoChange = 0;
    xminold = xmin;
    yminold = ymin;
    wold = W;
    hold = H;
    pixold = pix;
    // The engine keeps an image record while a placed picture refers to it: the new record is made first
    // (under the second name while the old one holds the first), the picture moved onto it, and only then
    // the old record deleted, so that each rebuild replaces the record instead of leaving it behind.
    // The picture is made in a buffer of our own, read straight from the photo's pixels, and handed to the
    // engine in one piece: a screen has a few million pixels and the engine's pixel calls cost one guarded
    // call each.
    const PixelBuffer photo = BufferOf(CadS->Image.hTab);
    const int bytes = photo.bitCount / 8;
    if (photo.bits == nullptr || (bytes != 3 && bytes != 4 && !(photo.bitCount == 8 && photo.palette))) {
        vzEventsEnable(1);
        return;
    }
    const int64_t stride = RowStride(W, 24);
    std::vector<uint8_t> picture(static_cast<size_t>(stride * H), 0);
    // Where no photo pixel falls, the picture shows the view's own background, so that the rectified
    // photo stands on the drawing's background colour as the source photo does (and the black frame
    // outline stays visible around it).
    RemplitFond(picture, stride, W, H, vzPropGetInt(CadD->hDrw, VZ_PROP_DRW_COLORBACKM));
    // The source pixel holding a point is found by rounding down, on both sides of the photo's centre
    // alike (truncation toward zero would repeat the centre column and row). A point of the plane behind
    // the camera (the sign of the reverse homography's denominator not that of the calibration points)
    // has no pixel: through the camera it would land, upside down, on the sky of a road photo.
    const int devant = SigneDevant(HomoDS);
    for (int r = 0; r < H; ++r) {
        const double y = ymax - r * pix;
        uint8_t* out = picture.data() + r * stride;
        for (int c = 0; c < W; ++c, out += 3) {
            const double x = xmin + c * pix;
            double xs = 0, ys = 0, zs = 0;
            if (devant != 0 && SigneDenominateur(HomoDS, x, y) != devant)
                continue;
            if (!HOMOTransCoord(x, y, 0, &xs, &ys, &zs, 0))
                continue;
            const double col = std::floor(xs) + W2, row = std::floor(ys) + H2;
            if (!(col >= 0 && col < photo.width && row >= 0 && row < photo.height))
                continue;
            const uint8_t* in = photo.bits + static_cast<int64_t>(row) * photo.stride;
            if (bytes == 1)
                in = photo.palette + 4 * in[static_cast<int64_t>(col)];
            else
                in += static_cast<int64_t>(col) * bytes;
            out[0] = in[0];  // blue, green, red in both buffers
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    // The engine keeps an image record while a placed picture refers to it: the new record is made first
    // (under the second name while the old one holds the first), the picture moved onto it, and only then
    // the old record deleted, so that each rebuild replaces the record instead of leaving it behind.
    const HANDLE drw = CadD->hDrw;
    const HANDLE old = CadD->Image.hTab;
    HANDLE img = vzDrwAddImage2(drw, u"Test1", W, H, 24, picture.data(), true);
    if (img == nullptr)
        img = vzDrwAddImage2(drw, u"Test2", W, H, 24, picture.data(), true);
    if (img == nullptr) {
        vzEventsEnable(1);
        return;
    }
    const HANDLE ras = dest->Raster.hEnt;
    const HANDLE model = CadD->Model();
    vzPropPutHandle(ras, VZ_PROP_IMGREF_NAME, img);
    if (old != nullptr && old != img)
        vzDrwDeleteObject(drw, old);
    CadD->Image.hTab = img;
    vzPropPutFloat(ras, VZ_PROP_IMGREF_XCEN, xmin + (W / 2) * pix);
    vzPropPutFloat(ras, VZ_PROP_IMGREF_YCEN, ymin + (H / 2) * pix);
    vzPropPutFloat(ras, VZ_PROP_IMGREF_WIDTH, W * pix);
    vzPropPutFloat(ras, VZ_PROP_IMGREF_SCALE, pix);
    if (CadD->LayerImage.hTab)
        vzPropPutHandle(ras, VZ_PROP_ENT_LAYER, CadD->LayerImage.hTab);
    vzEntToBottom(ras);
    vzBlockUpdate(model, 0, ras);
    dest->Raster2Ok = 1;
    vzBlockUpdate(model, 1, nullptr);
    vzEventsEnable(1);
}
