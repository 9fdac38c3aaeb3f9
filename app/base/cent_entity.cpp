// The base entity wrapper: the operations every entity kind shares, the shape class and pivot, the wrapper
// factory, the type names and the palette conversion.

#include "base/cent_entity.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

// The program uses the engine's ids by their plain names (the ids header may already have been read
// without importing them).
using namespace vzapi;

// ---- operations the entity kinds override ----

double cEnt::GetSurface() { return 0.0; }
double cEnt::GetLongueur() { return 0.0; }
HANDLE cEnt::GetTStyle() { return nullptr; }
HANDLE cEnt::GetDimStyle() { return nullptr; }
HANDLE cEnt::GetBloc() { return nullptr; }
BOOL cEnt::Erase(BOOL erase) { return vzEntErase(hEnt, erase); }
// Neither cPline nor the text wrappers override this, so both answer with themselves; a non-null
// result is no proof that the handle names a polyline.
HANDLE cEnt::TransPoly() { return hEnt; }
void cEnt::Draw(HANDLE, QPainter*, int, int) {}
// cPoint and cPline add overloads of this name with other parameters and do not override it, so a
// call through a cEnt pointer ends here and reports 0.
int cEnt::Transforme(void*) { return 0; }

// ---- common properties ----

int cEnt::GetType() { return vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE); }
int cEnt::GetKey() { return vzPropGetInt(hEnt, VZ_PROP_ENT_KEY); }
void cEnt::SetKey(int key) { vzPropPutInt(hEnt, VZ_PROP_ENT_KEY, key); }
HANDLE cEnt::GetLayer() { return vzPropGetHandle(hEnt, VZ_PROP_ENT_LAYER); }
void cEnt::SetLayer(HANDLE layer) { vzPropPutHandle(hEnt, VZ_PROP_ENT_LAYER, layer); }
HANDLE cEnt::GetBlock() { return vzPropGetHandle(hEnt, VZ_PROP_ENT_BLOCK); }
BOOL cEnt::GetVisible() { return vzPropGetBool(hEnt, VZ_PROP_ENT_VISIBLE); }
BOOL cEnt::GetHidden() { return vzPropGetBool(hEnt, VZ_PROP_ENT_HIDDEN); }
void cEnt::SetHidden(int hidden) { vzPropPutBool(hEnt, VZ_PROP_ENT_HIDDEN, hidden); }
BOOL cEnt::GetDeleted() { return vzPropGetBool(hEnt, VZ_PROP_ENT_DELETED); }
double cEnt::GetZ() { return vzPropGetFloat(hEnt, VZ_PROP_ENT_Z); }
// This is not virtual, and cVer hides it with a setter of the vertex's own z. A cVer handled as a
// plain cEnt therefore writes the entity elevation property instead.
void cEnt::SetZ(double z) { vzPropPutFloat(hEnt, VZ_PROP_ENT_Z, z); }
void cEnt::SetColorRGB(int colour) { vzPropPutInt(hEnt, VZ_PROP_ENT_COLOR, colour); }
void cEnt::SetColorT(int colour) { vzPropPutInt(hEnt, VZ_PROP_ENT_COLORT, colour); }
void cEnt::SetFilled(BOOL filled) { vzPropPutBool(hEnt, VZ_PROP_ENT_FILLED, filled); }
void cEnt::SetFColor(int colour) { vzPropPutInt(hEnt, VZ_PROP_ENT_FCOLOR, colour); }
void cEnt::SetFColorT(int colour) { vzPropPutInt(hEnt, VZ_PROP_ENT_FCOLORT, colour); }
void cEnt::SetFAlpha(int alpha) { vzPropPutInt(hEnt, VZ_PROP_ENT_FALPHA, alpha); }

// The setters above do not call this. Code that changes several properties, such as
// cPoint::Transforme, sets them all and then updates once.
BOOL cEnt::Update() { return vzEntUpdate(hEnt); }
// This wrapper is the destination and source the model; when an entity is converted to a polyline,
// the copy is made before the source is erased.
BOOL cEnt::CopyBase(HANDLE source) { return vzEntCopyBase(hEnt, source); }
BOOL cEnt::Rotate(double x, double y, double angle) { return vzEntRotate(hEnt, x, y, angle); }

int cEnt::GetTypeObjet() {
    switch (GetType()) {
    case VZ_ENT_CIRCLE:
    case VZ_ENT_ELLIPSE:
    case VZ_ENT_RECT:
    case VZ_ENT_SHAPE:
        return 1;
    case VZ_ENT_POLYLINE:
        // The polyline is the one type whose class depends on its state. The closed flag decides,
        // not the coordinates: an open polyline whose last vertex repeats its first is still class
        // 2.
        return cPline(hEnt).GetClosed() ? 1 : 2;
    case VZ_ENT_LINE:
    case VZ_ENT_ARC:
    case VZ_ENT_XLINE:
        return 2;
    case VZ_ENT_BLOCKREF:
    case VZ_ENT_POINT:
        return 3;
    default:
        return 5;
    }
}

int cEnt::GetPivot(double& x, double& y, double& z) {
    // Set before the class test, so that a refused entity also leaves with z at 0.
    z = 0.0;
    if (GetTypeObjet() != 3)
        return 0;
    const int type = GetType();
    // Class 3 holds just points and block references, so the else branch can read block reference
    // properties. A further type added to class 3 in GetTypeObjet needs its own branch here.
    if (type == VZ_ENT_POINT) {
        x = vzPropGetFloat(hEnt, VZ_PROP_POINT_POSX);
        y = vzPropGetFloat(hEnt, VZ_PROP_POINT_POSY);
    } else {
        x = vzPropGetFloat(hEnt, VZ_PROP_BLKREF_POSX);
        y = vzPropGetFloat(hEnt, VZ_PROP_BLKREF_POSY);
    }
    z = GetZ();
    return type;
}

std::unique_ptr<cEnt> cEnt::GetEnt(HANDLE h) {
    // A null handle addresses the engine's global properties, so it has to be turned away before
    // the type is read.
    if (h == nullptr)
        return nullptr;
    switch (vzPropGetInt(h, VZ_PROP_ENT_TYPE)) {
    case VZ_ENT_POINT: return std::make_unique<cPoint>(h);
    case VZ_ENT_LINE: return std::make_unique<cLine>(h);
    case VZ_ENT_XLINE: return std::make_unique<cXLine>(h);
    case VZ_ENT_POLYLINE: return std::make_unique<cPline>(h);
    case VZ_ENT_RECT: return std::make_unique<cRect>(h);
    case VZ_ENT_CIRCLE: return std::make_unique<cCercle>(h);
    case VZ_ENT_TEXT: return std::make_unique<cText>(h);
    case VZ_ENT_TEXTWIN: return std::make_unique<cWText>(h);
    case VZ_ENT_IMAGEREF: return std::make_unique<cRaster>(h);
    case VZ_ENT_BLOCKREF: return std::make_unique<cBlockRef>(h);
    // Arcs and ellipses are among the kinds that get the plain wrapper, so their GetLongueur and
    // GetSurface give the base's 0.0.
    default: break;
    }
    return std::make_unique<cEnt>(h);
}

QString TypeNom(int type) {
    switch (type) {
    case 101: return QStringLiteral("Ligne");
    case 102: return QStringLiteral("Polyligne");
    case 103: return QStringLiteral("Cercle");
    case 104: return QStringLiteral("Arc");
    case 105: return QStringLiteral("Bloc");
    case 107: return QStringLiteral("Point");
    case 108: return QStringLiteral("Ligne de construction");
    case 109: return QStringLiteral("Ellipse");
    case 110: return QStringLiteral("Texte");
    case 111: return QStringLiteral("Texte Windows");
    case 115: return QStringLiteral("Image");
    case 116: return QStringLiteral("Viewport");
    case 117: return QStringLiteral("Clip rectangle");
    case 118: return QStringLiteral("Rectangle");
    case 120: return QStringLiteral("Attribut");
    case 121: return QStringLiteral("Image ECW");
    case 122: return QStringLiteral("Texte multiligne");
    case 123: return QStringLiteral("Texte en Arc");
    case 124: return QStringLiteral("Hachure");
    case 126: return QStringLiteral("Face");
    case 127: return QStringLiteral("Multiligne");
    case 131: return QStringLiteral("Cotation");
    // The accented letter is written as an escape, so the name does not depend on the encoding of
    // the source file.
    case 132: return QString::fromUtf16(u"Cotation align\u00e9e");
    case 133: return QStringLiteral("Cotation ordinale");
    case 134: return QStringLiteral("Cotation radiale");
    case 135: return QStringLiteral("Cotation diametre");
    case 136: return QStringLiteral("Cotation angulaire");
    case 137: return QStringLiteral("Annotation");
    case 141: return QStringLiteral("Plan routier");
    case 150: return QStringLiteral("Code barre");
    case 160: return QStringLiteral("Forme");
    case 303: return QStringLiteral("Camera");
    // Two types share this name, so a name cannot be turned back into a single type.
    case 1102:
    case 1127: return QStringLiteral("Contour");
    default: return QStringLiteral("Inconnu");
    }
}

int ConvertToRGB(int colour) {
    // The value alone tells an index from a colour: 256 still goes to the palette, 257 is already
    // taken as a colour.
    if (colour > 256)
        return colour;
    int r = 0, g = 0, b = 0;
    if (!vzColorGetPalette(colour, &r, &g, &b))
        return 0;
    // Red sits in the lowest byte, the order cPline::Draw unpacks: r 255, g 128, b 0 gives 255 +
    // 32768 = 33023, which is 0x0080FF.
    return r + g * 256 + b * 65536;
}
