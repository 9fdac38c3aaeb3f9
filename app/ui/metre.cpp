// The measurement list: keys, rows, the walk of a block that fills them, the sorts and the row texts.

#include "ui/metre.h"

#include <QHash>
#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/frame_elements.h"
#include "base/cent_entity.h"
#include "base/tools.h"

using namespace vzapi;

namespace metre_detail {

// Entity types as the engine numbers them. They are the values a key's Type starts from and the
// ones Longueur and Surface switch on.
constexpr int kPolyline = 102;
constexpr int kBlockRef = 105;
constexpr int kText = 110;
constexpr int kTextWin = 111;
constexpr int kMText = 122;
constexpr int kArcText = 123;
constexpr int kMline = 127;
// Added to the type of a closed outline so that open and closed ones get separate rows: a polyline
// goes from 102 to 1102, a multiline from 127 to 1127. TypeObjet spells those sums out as
// literals, so the two must change together.
constexpr int kClosedOffset = 1000;

int Signe(double a, double b) { return a > b ? 1 : (a == b ? 0 : -1); }

// UTF-16 code units from the first; a text that begins the other sorts first.
int CompareNoms(const QString& a, const QString& b) {
    // QString::compare promises only the sign of its result, so it is reduced here to the -1, 0 or
    // 1 the sort functions announce.
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c > 0 ? 1 : (c == 0 ? 0 : -1);
}

// A name written into a '|'-separated row text.
QString ChampNom(QString name) { return name.replace(u'|', QChar(0x00A6)); }

// The text style and height properties of the four kinds of text.
struct ProprietesTexte {
    int type;
    int style;
    int height;
};
// One entry per kind of text, so that cCleMetre::Calcul handles all four with the same loop; a
// further kind of text needs only its entry here.
constexpr ProprietesTexte kTextes[] = {
    {kText, VZ_PROP_TEXT_TEXTSTYLE, VZ_PROP_TEXT_HEIGHT},
    {kTextWin, VZ_PROP_TEXTWIN_TEXTSTYLE, VZ_PROP_TEXTWIN_HEIGHT},
    {kMText, VZ_PROP_MTEXT_TEXTSTYLE, VZ_PROP_MTEXT_CH},
    {kArcText, VZ_PROP_ARCTEXT_TEXTSTYLE, VZ_PROP_ARCTEXT_HEIGHT},
};

}  // namespace metre_detail

QString NomTable(HANDLE hRecord) {
    // Key fields whose criterion is off stay null, so the null test lets every name getter of a
    // row be called without checking first.
    return hRecord == nullptr ? QString() : FromVzText(vzPropGetStr(hRecord, VZ_PROP_TREC_NAME));
}

QString NomAffiche(HANDLE hRecord) {
    if (hRecord != nullptr && vzPropGetInt(hRecord, VZ_PROP_TREC_KIND) == VZ_TABLE_LINETYPE) {
        const struct {
            int propriete;
            const char16_t* cle;
        } speciaux[] = {{VZ_PROP_LTYPE_BYLAYER, u"PROP_BYLAYER"},
                        {VZ_PROP_LTYPE_BYBLOCK, u"PROP_BYBLOCK"},
                        {VZ_PROP_LTYPE_CONTINUOUS, u"PROP_CONTINUOUS"}};
        // Flags decide here, not the record's name; a line type with none of the three set falls
        // through to its own name.
        for (const auto& s : speciaux)
            if (vzPropGetBool(hRecord, s.propriete))
                return FromVzText(vzStrGet(s.cle));
    }
    return NomTable(hRecord);
}

QString NomCouleur(int bgr) {
    // The language keys of the palette's named entries, by index (7, the foreground, resolves to the
    // drawing's own colour and is never an entry).
    static const char16_t* const cles[] = {nullptr,          u"COLOR_RED",     u"COLOR_YELLOW", u"COLOR_GREEN",
                                           u"COLOR_CYAN",    u"COLOR_BLUE",    u"COLOR_MAGENTA", nullptr,
                                           u"COLOR_GREY",    u"COLOR_LTGREY"};
    // Red is in the lowest byte: 0x00204080 gives r = 128, g = 64, b = 32, hence "128,64,32" when
    // no named palette entry has these components.
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    // Entries 0 and 7 have no language key; the null test comes first in the condition, so the
    // engine is not asked about them.
    for (int i = 1; i < int(std::size(cles)); ++i) {
        int pr = -1, pg = -1, pb = -1;
        if (cles[i] != nullptr && vzColorGetPalette(i, &pr, &pg, &pb) && pr == r && pg == g && pb == b)
            return FromVzText(vzStrGet(cles[i]));
    }
    return QString::number(r) + u',' + QString::number(g) + u',' + QString::number(b);
}

// ---- cCleMetre ---------------------------------------------------------------------------------------

int cCleMetre::Calcul(HANDLE hEnt, int SelLayer, int SelTLine, int SelCouleur, int SelBloc, int SelEpaisseur) {
    using namespace metre_detail;
    (void)SelBloc;
    // A criterion that is off leaves its field at the neutral value, so entities differing only
    // there share a row. Apart from LayerID and Type, fields are written only in some cases: call
    // this on a newly made key, or values of an earlier entity remain in it.
    LayerID = SelLayer ? vzPropGetHandle(hEnt, VZ_PROP_ENT_LAYER) : nullptr;
    Type = vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE);
    if (SelTLine)
        TLine = vzPropGetHandle(hEnt, VZ_PROP_ENT_LINETYPE);
    if (SelCouleur)
        Couleur = vzPropGetInt(hEnt, VZ_PROP_ENT_COLOR);

    switch (Type) {
    case kPolyline:
        if (vzPropGetBool(hEnt, VZ_PROP_PLINE_CLOSED))
            Type += kClosedOffset;
        // The width of a polyline follows SelEpaisseur, whereas the height of a text, kept in the
        // same field, follows SelTLine further down.
        if (SelEpaisseur)
            Epaisseur = vzPropGetFloat(hEnt, VZ_PROP_PLINE_W);
        return 1;
    case kBlockRef: {
        Bloc = vzPropGetHandle(hEnt, VZ_PROP_BLKREF_NAME);
        // Anonymous blocks (hatch patterns, dimensions ...) are parts of other entities, not things to count.
        return NomTable(Bloc).startsWith(u'*') ? 0 : 1;
    }
    case kMline:
        if (vzPropGetBool(hEnt, VZ_PROP_MLINE_CLOSED))
            Type += kClosedOffset;
        // Replaces the general line type read above: a multiline is told apart by its style, and
        // with the criterion off the field is null again.
        TLine = SelTLine ? vzPropGetHandle(hEnt, VZ_PROP_MLINE_STYLE) : nullptr;
        return 1;
    default:
        break;
    }
    for (const ProprietesTexte& t : kTextes) {
        if (t.type != Type)
            continue;
        // Drops the line type read above, since for a text this field holds the text style. With
        // SelTLine off, texts of all styles and heights on one layer and of one colour share a row
        // per kind.
        TLine = nullptr;
        if (SelTLine) {
            TLine = vzPropGetHandle(hEnt, t.style);
            Epaisseur = vzPropGetFloat(hEnt, t.height);
        }
        return 1;
    }
    return 0;
}

int cCleMetre::TypeObjet() const {
    // Works on the key's Type, after the closed offset: an open polyline (102) is in group 2, a
    // closed one (1102) in group 1. The list also covers types that Calcul does not measure.
    switch (Type) {
    case 118: case 1102: case 1127: return 1;
    case 101: case 102: case 104: case 109: case 127: return 2;
    case 103: case 105: case 107: return 3;
    case 110: case 111: case 122: case 123: return 4;
    default: return 5;
    }
}

int cCleMetre::Compare(const QString& sCle) const {
    const QString sep = QStringLiteral("|");
    // Fields count from 1 and the type is the first, so the layer is field 2. The filter
    // "|Murs|||255|" accepts any key whose layer is named Murs and whose colour is 255, pure red.
    const QString layer = STR(sCle, 2, sep);
    const QString bloc = STR(sCle, 3, sep);
    const QString tline = STR(sCle, 4, sep);
    const QString couleur = STR(sCle, 5, sep);
    const QString epaisseur = STR(sCle, 6, sep);
    if (!layer.isEmpty() && layer != NomTable(LayerID))
        return 0;
    if (!tline.isEmpty() && tline != NomTable(TLine))
        return 0;
    if (!bloc.isEmpty() && bloc != NomTable(Bloc))
        return 0;
    if (!couleur.isEmpty() && couleur != QLatin1String("NR") && StrToIntDef(couleur, 0) != Couleur)
        return 0;
    // Equality is exact, with no tolerance: the filter must give the very number stored in the
    // key.
    if (!epaisseur.isEmpty() && StrToDouble(epaisseur, -1.0) != Epaisseur)
        return 0;
    return 1;
}

bool cCleMetre::operator==(const cCleMetre& other) const {
    return LayerID == other.LayerID && Type == other.Type && Bloc == other.Bloc && TLine == other.TLine &&
           Couleur == other.Couleur && Epaisseur == other.Epaisseur;
}

size_t qHash(const cCleMetre& key, size_t seed) noexcept {
    // 0.0 and -0.0 are equal keys and must hash alike.
    const double ep = key.Epaisseur == 0.0 ? 0.0 : key.Epaisseur;
    // Hashes the same six fields operator== compares. A field may enter the hash only if the
    // equality also tests it, otherwise equal keys could land in different places and Cherche
    // would miss their row.
    return qHashMulti(seed, key.LayerID, key.Type, key.Bloc, key.TLine, key.Couleur, ep);
}

// ---- cUnMetre ----------------------------------------------------------------------------------------

cUnMetre::cUnMetre(HANDLE hBlock) { ListeEnt.hBlock = hBlock; }

QString cUnMetre::GetNomLayer() const { return NomTable(Cle.LayerID); }
QString cUnMetre::GetNomType() const { return TypeNom(Cle.Type); }
QString cUnMetre::GetNomBloc() const { return NomTable(Cle.Bloc); }
QString cUnMetre::GetNomTLine() const { return NomTable(Cle.TLine); }

QString cUnMetre::Texte() const {
    using metre_detail::ChampNom;
    // The style field repeats the line type field, both coming from Cle.TLine, and the colour is
    // written as the plain number of the key, not through NomCouleur.
    const QChar bar = u'|';
    return ChampNom(GetNomType()) + bar + ChampNom(GetNomLayer()) + bar + ChampNom(GetNomBloc()) + bar +
           ChampNom(GetNomTLine()) + bar + ChampNom(GetNomTStyle()) + bar + QString::number(Cle.Couleur) + bar +
           FormatNombre(QStringLiteral("0.00"), Cle.Epaisseur) + bar + FormatNombre(QStringLiteral("0.000"), Long) +
           bar + FormatNombre(QStringLiteral("0.000"), Surf) + bar;
}

QString cUnMetre::InfosEnt(int Index, const QString& FormatDist, const QString& FormatSurf) const {
    if (Index < 0 || Index >= ListeEnt.Count())
        return {};
    const HANDLE h = ListeEnt.GetItem(Index);
    if (!vzEntType(h, metre_detail::kPolyline))
        return {};
    QString s = QString::number(vzPropGetInt(h, VZ_PROP_ENT_KEY)) + u'|' +
                FormatNombre(FormatDist, vzPropGetFloat(h, VZ_PROP_PLINE_LENGTH)) + u'|';
    // Asks the engine again for the closed state instead of using the key's type, so the text
    // reflects the entity as it is at the time of the call, unlike the row's sums.
    if (vzPropGetBool(h, VZ_PROP_PLINE_CLOSED))
        s += FormatNombre(FormatSurf, vzPropGetFloat(h, VZ_PROP_PLINE_AREA)) + u'|';
    else
        s += QStringLiteral(" |");
    return s;
}

// ---- sorts -------------------------------------------------------------------------------------------

int TriType(const cUnMetre* a, const cUnMetre* b) {
    // Orders by the displayed type name, not by the engine's number. The name comparisons read
    // both names at each call; TrierMode reads them beforehand and uses only the colour and width
    // functions from this group.
    return metre_detail::CompareNoms(a->GetNomType(), b->GetNomType());
}
int TriLayer(const cUnMetre* a, const cUnMetre* b) {
    return metre_detail::CompareNoms(a->GetNomLayer(), b->GetNomLayer());
}
int TriBloc(const cUnMetre* a, const cUnMetre* b) {
    return metre_detail::CompareNoms(a->GetNomBloc(), b->GetNomBloc());
}
int TriTLine(const cUnMetre* a, const cUnMetre* b) {
    return metre_detail::CompareNoms(a->GetNomTLine(), b->GetNomTLine());
}
int TriCouleur(const cUnMetre* a, const cUnMetre* b) {
    return metre_detail::Signe(a->Cle.Couleur, b->Cle.Couleur);
}
int TriEpaisseur(const cUnMetre* a, const cUnMetre* b) {
    return metre_detail::Signe(a->Cle.Epaisseur, b->Cle.Epaisseur);
}

// ---- cMetre ------------------------------------------------------------------------------------------

cUnMetre* cMetre::Row(int i) const { return i >= 0 && i < Count() ? LMetre[size_t(i)].get() : nullptr; }

void cMetre::Clear() {
    // The rows and the index go together, since index_ holds positions in LMetre. Row pointers
    // obtained earlier are dead after this.
    LMetre.clear();
    index_.clear();
}

bool CalqueInterne(HANDLE hLayer) {
    const QString name = NomTable(hLayer);
    return name == QString::fromUtf16(kLayerCadre) || name == QString::fromUtf16(kLayerImage);
}

int cMetre::Calcul(HANDLE hBloc, HANDLE hLayer) {
    Clear();
    // No engine event reaches the program while the list is built; the switch goes back as it was, so
    // that a caller who had the events off keeps them off.
    const BOOL events = vzEventsEnable(0);
    {
        // The inner block ends the selection's life before the events are switched back.
        cSelect tous;
        tous.SelectAll(hBloc, hLayer, false, false);
        // The layers are looked at once each: a drawing has few layers and many entities.
        QHash<HANDLE, bool> compte;
        for (HANDLE e : tous) {
            const HANDLE layer = vzPropGetHandle(e, VZ_PROP_ENT_LAYER);
            auto it = compte.constFind(layer);
            // The verdict on a layer is computed at its first entity and reused for the following
            // ones; it combines the layer's visibility with the exclusion of the program's own
            // layers.
            if (it == compte.constEnd())
                it = compte.insert(layer, vzPropGetBool(layer, VZ_PROP_LAYER_VISIBLE) && !CalqueInterne(layer));
            if (!it.value())
                continue;
            if (vzPropGetBool(e, VZ_PROP_ENT_DELETED) || !vzPropGetBool(e, VZ_PROP_ENT_VISIBLE))
                continue;
            Add(e);
        }
    }
    // Until here the rows are in the order their first entity was met; sorting by type also
    // rebuilds the index.
    TrierMode(2);
    vzEventsEnable(events);
    return Count();
}

cCleMetre cMetre::CalculCle(HANDLE hEnt) const {
    cCleMetre cle;
    // The result is dropped, so an unmeasured entity gives a partly filled key, for which Add
    // makes no row. The key finds its row only while the Sel switches are as they were when the
    // list was computed.
    cle.Calcul(hEnt, SelLayer, SelTLine, SelCouleur, SelBloc, SelEpaisseur);
    return cle;
}

void cMetre::Add(HANDLE hEnt) {
    cCleMetre cle;
    if (!cle.Calcul(hEnt, SelLayer, SelTLine, SelCouleur, SelBloc, SelEpaisseur))
        return;
    cUnMetre* row = Cherche(cle);
    if (row == nullptr) {
        auto nouveau = std::make_unique<cUnMetre>(vzPropGetHandle(hEnt, VZ_PROP_ENT_BLOCK));
        nouveau->Cle = cle;
        row = nouveau.get();
        // Count() is the position the new row is about to take, so the index entry has to be made
        // before push_back.
        index_.insert(cle, Count());
        LMetre.push_back(std::move(nouveau));
    }
    // Two open polylines of the same key, 3.0 and 4.5 long, leave Nb = 2, Long = 7.5 and Surf = 0.
    row->Nb += 1;
    row->Long += Longueur(hEnt);
    row->Surf += Surface(hEnt);
    row->ListeEnt.Add(hEnt);
}

int cMetre::ChercheIndex(const cCleMetre& cle) const {
    // The index holds the first row of every key; rows of equal keys are never made twice.
    const auto it = index_.constFind(cle);
    return it == index_.constEnd() ? -1 : it.value();
}

// An unknown key gives index -1, which Row turns into null.
cUnMetre* cMetre::Cherche(const cCleMetre& cle) const { return Row(ChercheIndex(cle)); }

double cMetre::Longueur(HANDLE hEnt) {
    // Reads the engine's own type, without the closed offset, so one case serves open and closed
    // outlines; a key's Type of 1102 would not match here.
    switch (vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE)) {
    case metre_detail::kPolyline: return vzPropGetFloat(hEnt, VZ_PROP_PLINE_LENGTH);
    case metre_detail::kMline: return vzPropGetFloat(hEnt, VZ_PROP_MLINE_LENGTH);
    default: return 0.0;
    }
}

double cMetre::Surface(HANDLE hEnt) {
    switch (vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE)) {
    case metre_detail::kPolyline:
        return vzPropGetBool(hEnt, VZ_PROP_PLINE_CLOSED) ? vzPropGetFloat(hEnt, VZ_PROP_PLINE_AREA) : 0.0;
    case metre_detail::kMline:
        return vzPropGetBool(hEnt, VZ_PROP_MLINE_CLOSED) ? vzPropGetFloat(hEnt, VZ_PROP_MLINE_AREA) : 0.0;
    default: return 0.0;
    }
}

QString cMetre::MetreIndex(int Index) const {
    const cUnMetre* row = Row(Index);
    return row == nullptr ? QString() : row->Texte();
}

void cMetre::TrierMode(int Mode) {
    // The names are read once per row (each is an engine call or a table look-up), not once per comparison.
    using Nom = QString (cUnMetre::*)() const;
    // Exactly one of nom and tri is set by a valid mode, and the comparison below relies on it.
    Nom nom = nullptr;
    int (*tri)(const cUnMetre*, const cUnMetre*) = nullptr;
    switch (Mode) {
    case 1: nom = &cUnMetre::GetNomLayer; break;
    case 2: nom = &cUnMetre::GetNomType; break;
    case 3: nom = &cUnMetre::GetNomBloc; break;
    case 4: nom = &cUnMetre::GetNomTLine; break;
    case 5: tri = TriCouleur; break;
    case 6: tri = TriEpaisseur; break;
    // Leaves before any row has been moved, so the list and its index stay intact.
    default: return;
    }
    struct Cle {
        QString nom;
        std::unique_ptr<cUnMetre> row;
    };
    std::vector<Cle> cles;
    cles.reserve(LMetre.size());
    for (auto& row : LMetre) {
        // The name must be read before the row is moved on the next line. From that move until the
        // last loop LMetre holds null pointers, so nothing in between may go through Row.
        QString n = nom ? (row.get()->*nom)() : QString();
        cles.push_back({std::move(n), std::move(row)});
    }
    // Stability is what lets successive sorts combine in Trier.
    std::stable_sort(cles.begin(), cles.end(), [tri](const Cle& a, const Cle& b) {
        return tri ? tri(a.row.get(), b.row.get()) < 0 : metre_detail::CompareNoms(a.nom, b.nom) < 0;
    });
    // Each row has a new position, so the index is rebuilt whole. The row objects themselves do
    // not move in memory, and pointers to them stay valid through a sort.
    index_.clear();
    for (size_t i = 0; i < cles.size(); ++i) {
        LMetre[i] = std::move(cles[i].row);
        index_.insert(LMetre[i]->Cle, static_cast<int>(i));
    }
}

void cMetre::Trier(int a, int b, int c, int d, int e, int f) {
    // The last effective mode dominates: Trier(5, 1, 2, 0, 0, 0) orders by type, then by layer
    // within a type, then by colour within a layer; the zeros change nothing.
    for (int mode : {a, b, c, d, e, f})
        TrierMode(mode);
}
