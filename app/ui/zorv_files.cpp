// The document's drawing files: saving the source and the rectified drawing beside the photo, exporting
// either through the engine's export plug-ins, opening a saved source drawing again (the document and the
// rectified drawing are rebuilt from it) and opening a saved rectified drawing by itself.
//
// A file is checked before the open document is given up: it must exist, carry the program's variable
// record, load into a drawing of its own and, for a source drawing, hold every calibration element. Only
// then are the frames emptied and the drawing read becomes the frame's own (the file is read once), so
// that a damaged or foreign file leaves the rectification in progress as it was.

#include "ui/zorv_files.h"

#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/zorv.h"
#include "ui/caption_panel.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/garde_clavier.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

using namespace vzapi;

namespace zorv_files_detail {

const QString kSep = QStringLiteral("|");
const QString kTagSource = QStringLiteral("ZORVIX_SOURCE");
const QString kTagDest = QStringLiteral("ZORVIX_DEST");
const QString kFiltreDessin = QStringLiteral("Fichier Vzd|*.VZD");

const FormatExport kFormats[] = {
    {QStringLiteral("Fichier DXF"), QStringLiteral(".DXF"), QStringLiteral("Plugin_Xchg")},
    // The Illustrator and HP-GL/2 plug-ins (Plugin_Illus, Plugin_Plotr) only read those files: no plug-in
    // writes them, so they stay offered as unavailable.
    {QStringLiteral("Adobe illustrator (*.AI)"), QStringLiteral(".AI"), QString()},
    {QStringLiteral("Dessin HPGL (*.PLT)"), QStringLiteral(".PLT"), QString()},
    {QStringLiteral("Dessin SVG (*.SVG)"), QStringLiteral(".SVG"), QString()},
};

// The photo of the source frame, as its image record names it (the frame's file name without one).
QString PhotoSource(const cZorv& z) {
    if (z.CadS == nullptr)
        return {};
    if (z.CadS->Image.hTab != nullptr) {
        const QString name = z.CadS->Image.GetFileName();
        if (!name.isEmpty())
            return name;
    }
    return z.CadS->FileImage;
}

// The model-space entity of a key (the last one of that key), or null.
HANDLE EntiteDeCle(const cFrameCalage& f, int key) {
    HANDLE found = nullptr;
    const HANDLE model = f.Model();
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        if (vzPropGetHandle(e, VZ_PROP_ENT_BLOCK) == model && vzPropGetInt(e, VZ_PROP_ENT_KEY) == key)
            found = e;
    return found;
}

// Binds a frame to the objects of the drawing it holds: the named layers and photo record, the
// calibration elements by key, and the photo record through the photo entity when no record carries the
// photo's name. The photo entity, or null.
HANDLE Relie(cFrameCalage& f) {
    f.RetrouveElements();
    const HANDLE raster = EntiteDeCle(f, kKeyPhoto);
    if (raster != nullptr && f.Image.hTab == nullptr) {
        f.Image.hTab = vzPropGetHandle(raster, VZ_PROP_IMGREF_NAME);
        if (f.Image.hTab != nullptr)
            f.FileImage = f.Image.GetFileName();
    }
    return raster;
}

// The list of what a frame lacks, as VerifSource gives it, with the photo entity given apart.
QString Manques(const cFrameCalage& f, HANDLE raster) {
    struct Test {
        bool missing;
        const char* line;
    };
    const Test tests[] = {
        {f.LayerImage.hTab == nullptr, "Pas d'image !\n"},
        {f.LayerCadre.hTab == nullptr, "Pas d'élements de calage !\n"},
        {f.FileImage.isEmpty(), "Pas de fichier Image !\n"},
        {f.Cadre.hEnt == nullptr, "Pas de rectangle de calage !\n"},
        {f.PlDist.hEnt == nullptr, "Pas de ligne de distance 1 !\n"},
        {f.PlDistR[1].hEnt == nullptr, "Pas de ligne de distance 2 !\n"},
        {f.PlDistR[2].hEnt == nullptr, "Pas de ligne de distance 3 !\n"},
        {f.PlDistR[3].hEnt == nullptr, "Pas de ligne de distance 4 !\n"},
        {f.PlDistR[4].hEnt == nullptr, "Pas de ligne de distance 5 !\n"},
        {raster == nullptr, "Pas d'objet image !\n"},
        {f.Pl[0].hEnt == nullptr, "Pas de ligne paralelle 1\n"},
        {f.Pl[1].hEnt == nullptr, "Pas de ligne paralelle 2\n"},
        {f.Pl[2].hEnt == nullptr, "Pas de ligne paralelle 3\n"},
        {f.Pl[3].hEnt == nullptr, "Pas de ligne paralelle 4\n"},
    };
    QString list;
    for (const Test& t : tests)
        if (t.missing)
            list += QString::fromUtf8(t.line);
    return list;
}

// A drawing file read once into a drawing of its own, which goes with this object unless a frame takes it
// (Cede). The handle is null when the engine could not read the file (it has shown its error box).
class DessinLu {
public:
    explicit DessinLu(const QString& name) : h_(vzCreateDrawing()) {
        if (h_ != nullptr && !vzDrwLoad(h_, VzText(name), nullptr)) {
            vzDeleteDrawing(h_);
            h_ = nullptr;
        }
    }
    ~DessinLu() {
        if (h_ != nullptr)
            vzDeleteDrawing(h_);
    }
    DessinLu(const DessinLu&) = delete;
    DessinLu& operator=(const DessinLu&) = delete;
    HANDLE Get() const { return h_; }
    HANDLE Cede() { return std::exchange(h_, nullptr); }

private:
    HANDLE h_ = nullptr;
};

// What a source drawing read on its own lacks of the calibration elements; empty when nothing.
QString ManquesSource(HANDLE hDrw) {
    cFrameCalage f(kFrameSource);
    f.hDrw = hDrw;
    return Manques(f, Relie(f));
}

// The frame takes the drawing read for it as its own: no second read of the file. Its former drawing goes.
void Adopte(TFrame1* f, DessinLu& lu) {
    f->Cad->Adopte(lu.Cede());
    f->hDrw = f->Cad->GethDrw();
}

// Asks to replace an existing file: true when there is none or the user says Yes.
bool Remplace(const QString& name) {
    if (!QFileInfo::exists(name))
        return true;
    return OuiNon(QStringLiteral("Le Fichier ") + name + QStringLiteral(" existe déjàOn le remplace ?")) == 1;
}

// Writes a drawing under name (the engine writes to a temporary file and puts it in place when
// complete, keeping the old file as its ".bak" first) and says how it went. Written through an export
// plug-in, what the format could not hold of the drawing is said too, as the plug-in tells it.
bool Ecrit(HANDLE hDrw, const QString& name, const QString& plugin = QString()) {
    const bool ok = hDrw != nullptr && vzDrwSave(hDrw, VzText(name), 1, nullptr) != 0;
    QString message = ok ? QStringLiteral("Fichier ") + name + QStringLiteral(" sauvegardé")
                         : QStringLiteral("Sauvegarde de ") + name + QStringLiteral(" impossible !");
    if (ok && !plugin.isEmpty()) {
        const QString leftOut = FromVzText(vzPlugGetOption(VzText(plugin), u"EXP_REPORT"));
        if (!leftOut.isEmpty())
            message += QLatin1Char('\n') + leftOut;
    }
    Info(message);
    return ok;
}

// Empties the document and both frames (InitFenetres) with the engine's events held, and forgets the
// photo names that the frames' reset keeps.
void Vide(cZorv& z) {
    z.InitFenetres();
    vzEventsEnable(0);
    for (TFrame1* f : {z.FrameS, z.FrameD})
        if (f != nullptr)
            f->FileImage.clear();
}

// The calibration page shows the loaded mode and distances. The distance fields are written without
// their change handlers, which would take the values back rounded to the field's decimals; a mode other
// than the one the list showed is made the document's as the user's choice makes it (same calculation,
// same results), without starting the editing of its elements.
void MontreVariables(cZorv& z) {
    TFZorvTools* t = FZorvTools;
    if (t == nullptr || t->cbMode == nullptr)
        return;
    // The list shows the mode read, the page its layout and the frames its elements; the editing of the
    // elements starts when the calibration page is shown, once (not here too).
    const int index = t->cbMode->findData(z.Mode);
    if (index >= 0 && index != t->cbMode->currentIndex()) {
        {
            const QSignalBlocker quiet(t->cbMode);
            t->cbMode->setCurrentIndex(index);
        }
        t->MontreMode(z.Mode);
        z.ActiveMode(z.Mode);
    }
    if (t->edDist != nullptr) {
        const QSignalBlocker quiet(t->edDist);
        t->edDist->SetValue(z.Dist);
    }
    for (int i = 0; i < 5; ++i)
        if (t->edMes[i] != nullptr) {
            const QSignalBlocker quiet(t->edMes[i]);
            t->edMes[i]->SetValue(z.DistR[i]);
        }
    // The distance buttons say which of the distances read are entered.
    t->CouleursBoutons();
}

void Redessine(TFrame1* f) {
    if (f != nullptr && f->Cad)
        f->Cad->Redraw();
}

void Regenere(TFrame1* f) {
    if (f != nullptr && f->Cad)
        f->Cad->Regen(nullptr);
}

}  // namespace zorv_files_detail


// ---- names and formats ----

QString NomPropose(const QString& photo, const QString& suffix) {
    using namespace zorv_files_detail;
    if (photo.isEmpty())
        return {};
    QString folder = QrnFileDir(photo);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QrnFileName(photo) + suffix;
}

const FormatExport* FormatsExport(int* count) {
    using namespace zorv_files_detail;
    if (count != nullptr)
        *count = static_cast<int>(std::size(kFormats));
    return kFormats;
}

const FormatExport& FormatDeFiltre(int filterIndex) {
    using namespace zorv_files_detail;
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(std::size(kFormats)))
        return kFormats[filterIndex - 1];
    return kFormats[0];
}

bool FormatDisponible(const FormatExport& format) {
    using namespace zorv_files_detail;
    // The engine answers for a plug-in record of that library name, option or not.
    return !format.plugin.isEmpty() && vzPlugGetOption2(VzText(format.plugin), u"") != 0;
}

QString FiltreExport() {
    using namespace zorv_files_detail;
    QStringList parts;
    for (const FormatExport& f : kFormats) {
        parts << (FormatDisponible(f) ? f.description : f.description + QStringLiteral(" (non disponible)"));
        parts << QLatin1Char('*') + f.extension;
    }
    return parts.join(kSep);
}

// ---- saving ----

void cZorv::SauvePlanS(const QString& Fic) {
    // The file dialog and the boxes take the keyboard; the drawing the user works in has it again after them.
    const cGardeClavier clavier;
    using namespace zorv_files_detail;
    if (CadS == nullptr || CadS->hDrw == nullptr)
        return;
    QString name = Fic.isEmpty() ? NomPropose(PhotoSource(*this), QStringLiteral("_S.vzd")) : Fic;
    // A record that cannot be written refuses the save before anything is asked.
    if (SauveVariables(CadS).isEmpty()) {
        Info(RefusVariables());
        return;
    }
    // The drawing keeps the elements as they stand: opened again, it is calculated from them.
    if (const QString refus = CalageRefuse(); !refus.isEmpty())
        Info(MessageCalageRefuse(refus, false));
    const int embed = OuiNon(QStringLiteral("On enregistre l'image dans le dessin ?")) == 1 ? 1 : 0;
    if (CadS->Image.hTab != nullptr)
        vzPropPutBool(CadS->Image.hTab, VZ_PROP_IMAGE_EMBED, embed);
    const SaveFileAnswer answer =
        QrnSaveFile(Parent, {QStringLiteral("Sauvegarde du fichier Source"), kFiltreDessin, 1, name});
    if (answer.fileName.isEmpty())
        return;
    name = ExtensionSaisie(answer.fileName, QString::fromUtf16(kExtensionDessin));
    if (Remplace(name))
        Ecrit(CadS->hDrw, name);
}

void cZorv::SauvePlanD(const QString& Fic) {
    // The file dialog and the boxes take the keyboard; the drawing the user works in has it again after them.
    const cGardeClavier clavier;
    using namespace zorv_files_detail;
    if (CadD == nullptr || CadD->hDrw == nullptr)
        return;
    QString name = Fic.isEmpty() ? NomPropose(PhotoSource(*this), QStringLiteral("_R.vzd")) : Fic;
    // A record that cannot be written refuses the save before anything is asked.
    if (SauveVariables(CadD).isEmpty()) {
        Info(RefusVariables());
        return;
    }
    if (CadD->Image.hTab != nullptr)
        vzPropPutBool(CadD->Image.hTab, VZ_PROP_IMAGE_EMBED, 1);
    const SaveFileAnswer answer =
        QrnSaveFile(Parent, {QStringLiteral("Sauvegarde du fichier Redressé"), kFiltreDessin, 1, name});
    if (answer.fileName.isEmpty())
        return;
    name = ExtensionSaisie(answer.fileName, QString::fromUtf16(kExtensionDessin));
    if (Remplace(name))
        Ecrit(CadD->hDrw, name);
}

void cZorv::Export(int Type, const QString& Fic) {
    // The file dialog and the boxes take the keyboard; the drawing the user works in has it again after them.
    const cGardeClavier clavier;
    using namespace zorv_files_detail;
    cFrameCalage* frame = Type == kFrameSource ? CadS : Type == kFrameRectified ? CadD : nullptr;
    // Each drawing proposes its own name, with the extension of the first format, so that changing the
    // extension keeps the "_S" or "_R" and the two exports of a photo never take each other's place.
    QString name = Fic.isEmpty() ? NomPropose(PhotoSource(*this), (Type == kFrameRectified ? QStringLiteral("_R")
                                                                                            : QStringLiteral("_S")) +
                                                                     FormatDeFiltre(1).extension.toLower())
                                 : Fic;
    const QString title = Type == kFrameRectified ? QStringLiteral("Export du Dessin Redressé")
                                                  : QStringLiteral("Export du Dessin Source");
    const SaveFileAnswer answer = QrnSaveFile(Parent, {title, FiltreExport(), 1, name});
    if (answer.fileName.isEmpty())
        return;
    const FormatExport& format = FormatDeFiltre(answer.filterIndex);
    name = ExtensionSaisie(answer.fileName, format.extension);
    if (frame == nullptr || frame->hDrw == nullptr) {
        Info(QStringLiteral("Sauvegarde de ") + name + QStringLiteral(" impossible !"));
        return;
    }
    if (!FormatDisponible(format)) {
        Info(QStringLiteral("Sauvegarde de ") + name + QStringLiteral(" impossible !\nLe module d'export du format ") +
             format.extension.mid(1) + QStringLiteral(" n'est pas installé."));
        return;
    }
    if (!Remplace(name))
        return;
    for (cFrameCalage* f : {CadS, CadD})
        if (f != nullptr && f->Image.hTab != nullptr)
            vzPropPutBool(f->Image.hTab, VZ_PROP_IMAGE_EMBED, 0);
    Ecrit(frame->hDrw, name, format.plugin);
}

// ---- opening ----

QString cZorv::VerifSource(cFrameCalage* Frame) {
    using namespace zorv_files_detail;
    if (Frame == nullptr)
        return {};
    return Manques(*Frame, EntiteDeCle(*Frame, kKeyPhoto));
}

void cZorv::ChargeDessinSource() {
    using namespace zorv_files_detail;
    if (CadS == nullptr)
        return;
    if (FrameS != nullptr && CadS == FrameS) {
        FrameS->ChargeDessin();
        if (FrameS->Raster.hEnt != nullptr && FrameS->Image.hTab == nullptr) {
            FrameS->Image.hTab = vzPropGetHandle(FrameS->Raster.hEnt, VZ_PROP_IMGREF_NAME);
            if (FrameS->Image.hTab != nullptr)
                FrameS->FileImage = FrameS->Image.GetFileName();
        }
    } else {
        Relie(*CadS);
    }
    DistOk = !(Dist == 0);
}

void cZorv::ChargeVariablesDest(const QString& s) {
    using namespace zorv_files_detail;
    (void)s;
    if (CadD == nullptr)
        return;
    if (FrameD != nullptr && CadD == FrameD) {
        FrameD->ChargeDessin();
        if (FrameD->Raster.hEnt != nullptr && FrameD->Image.hTab == nullptr)
            FrameD->Image.hTab = vzPropGetHandle(FrameD->Raster.hEnt, VZ_PROP_IMGREF_NAME);
        if (FrameD->Image.hTab != nullptr)
            FrameD->FileImage = FrameD->Image.GetFileName();
    } else {
        Relie(*CadD);
    }
}

void cZorv::LoadPlanS(const QString& Fic) {
    using namespace zorv_files_detail;
    if (FrameS == nullptr || FrameD == nullptr)
        return;
    QString name = Fic;
    if (name.isEmpty()) {
        OpenFileRequest request;
        request.title = QStringLiteral("Ouverture d'un fichier Source");
        request.filter = kFiltreDessin;
        name = QrnOpenFile(Parent, request);
        if (name.isEmpty())
            return;
    }
    if (!QFileInfo(name).isFile()) {
        Info(QStringLiteral("Fichier '") + name + QStringLiteral("' inconnu !"));
        return;
    }
    const QString record = LitVariablesFichier(name);
    const QString tag = STR(record, 1, kSep);
    if (tag == kTagDest) {
        LoadPlanD(name);
        return;
    }
    if (tag != kTagSource) {
        Info(QStringLiteral("Le fichier '") + name + QStringLiteral("' n'est pas un plan ZORVIX"));
        return;
    }
    // The file is read once, into a drawing of its own: a file the engine cannot read, or a drawing that
    // lacks calibration elements, is refused before the rectification in progress is given up; a file
    // that serves becomes the source frame's drawing as it was read.
    DessinLu lu(name);
    if (lu.Get() == nullptr) {
        Info(QStringLiteral("Impossible de charger le fichier"));
        return;
    }
    if (const QString manque = ManquesSource(lu.Get()); !manque.isEmpty()) {
        Info(manque);
        return;
    }
    if (!SauveModif())
        return;  // a save the user asked for did not happen: the work in progress stays

    vzEventsEnable(0);
    Vide(*this);
    Adopte(FrameS, lu);
    Regenere(FrameS);
    FrameS->panMenuGen->show();
    ChargeVariablesSource(record);
    ChargeDessinSource();
    const QString list = VerifSource(FrameS);
    if (!list.isEmpty()) {
        Info(list);
        Vide(*this);
        vzEventsEnable(1);
        return;
    }
    Focale = FrameS->Image.hTab != nullptr ? FrameS->Image.GetDblFocale() : 0.0;
    Focale35 = FrameS->Image.hTab != nullptr ? FrameS->Image.GetDblFocale35() : 0.0;
    if (FZorvTools != nullptr && FZorvTools->MemoImage != nullptr) {
        QStringList lines;
        if (FrameS->Image.hTab != nullptr)
            FrameS->Image.InfoReduite(lines);
        FZorvTools->MemoImage->setPlainText(lines.join(u'\n'));
    }
    if (CadSource != nullptr)
        CadSource->SetCaption(QStringLiteral("IMAGE SOURCE :") + QrnFicReduit(FrameS->FileImage));

    // The rectified frame starts again from the photo; when the photo file cannot be placed (the message
    // is said), its calibration elements are made for the photo's size without it. A name the engine could
    // not resolve keeps the form it was stored in: it is said with '/', as paths are shown here, whatever
    // computer wrote it.
    QString photo = FrameS->FileImage;
    if (!QFileInfo::exists(photo))
        photo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (FrameD->ChargeImage(photo) != 0) {
        FrameD->Init();
        if (FrameS->Raster.hEnt != nullptr) {
            FrameD->WPhoto = static_cast<int>(std::lround(vzPropGetFloat(FrameS->Raster.hEnt, VZ_PROP_IMGREF_WIDTH)));
            FrameD->HPhoto = static_cast<int>(std::lround(vzPropGetFloat(FrameS->Raster.hEnt, VZ_PROP_IMGREF_HEIGHT)));
        }
        FrameD->InitCadre();
        FrameD->panMenuGen->show();
    }
    Regenere(FrameD);
    if (FZorvTools != nullptr) {
        FZorvTools->ActiveImage();
        FZorvTools->ChargeTVDessin();
    }
    Dcc = -Coef * Coef;
    {
        // A calibration refused by the elements read is said once, when the drawing is open, naming the
        // element to put right.
        ++EchecsTus;
        // The typed points of the four-point mode are the record's: they are the user's real coordinates.
        Calcul();
        MAJOk = 1;
        RecalculTout();
        if (FZorvTools != nullptr) {
            MontreVariables(*this);
            FZorvTools->Active(5);
            FZorvTools->TVUpdate(FrameD->Cad.get(), nullptr);
        }
        --EchecsTus;
    }
    MAJOk = 1;
    vzEventsEnable(1);
    // The source drawing is the file just read (the calculation only put its elements where they were),
    // the rectified drawing what it makes: closing them asks nothing until the user changes them.
    PlansEnregistres();
    if (HANDLE w = FrameS->Win())
        vzWndSetFocus(w);
    Redessine(FrameD);
    Redessine(FrameS);
    if (FrameS->Image.hTab == nullptr)
        Info(QStringLiteral("Aucune image source chargée !"));
    if (!CalculOk && !DernierEchec.isEmpty() && !EstRappel(DernierEchec))
        Info(MessageCalageRefuse(DernierEchec, true));
}

void cZorv::LoadPlanD(const QString& Fic) {
    using namespace zorv_files_detail;
    if (Fic.isEmpty() || FrameS == nullptr || FrameD == nullptr)
        return;
    if (!QFileInfo(Fic).isFile()) {
        Info(QStringLiteral("Fichier '") + Fic + QStringLiteral("' inconnu !"));
        return;
    }
    const QString record = LitVariablesFichier(Fic);
    if (STR(record, 1, kSep) != kTagDest) {
        Info(QStringLiteral("Le fichier '") + Fic + QStringLiteral("' n'est pas un plan ZORVIX"));
        return;
    }
    // Read once, as the source drawing is (LoadPlanS).
    DessinLu lu(Fic);
    if (lu.Get() == nullptr) {
        Info(QStringLiteral("Impossible de charger le fichier"));
        return;
    }
    if (!SauveModif())
        return;  // a save the user asked for did not happen: the work in progress stays

    vzEventsEnable(0);
    Vide(*this);
    Adopte(FrameD, lu);
    SansSource = 1;
    ChargeVariablesSource(record);
    // The source frame gets an empty drawing; the rectified frame is bound to what it loaded, so that no
    // handle of the drawings the load replaced stays in use.
    FrameS->Init();
    ChargeVariablesDest(record);
    Regenere(FrameD);
    FrameD->panMenuGen->show();
    Dcc = -Coef * Coef;
    // Nothing to calculate without the source, but the rectified drawing is there to draw and measure on.
    CalculOk = true;
    // The results line and memo from the record's values; the captions say what each frame now shows.
    Resultats();
    if (CadSource != nullptr)
        CadSource->SetCaption(QStringLiteral("IMAGE SOURCE"));
    if (FrameS->Label != nullptr)
        FrameS->Label->clear();
    if (CadDest != nullptr)
        CadDest->SetCaption(QStringLiteral("IMAGE REDRESSEE :") + QrnFicReduit(Fic));
    // The view frames the rectified quadrilateral (the calibration lines reach far beyond the drawing).
    if (FrameD->Cadre.hEnt != nullptr && FrameD->Cadre.GetNVers() >= 4) {
        double x1 = FrameD->Cadre.GetX(0), x2 = x1, y1 = FrameD->Cadre.GetY(0), y2 = y1;
        for (int i = 1; i < 4; ++i) {
            x1 = std::min(x1, FrameD->Cadre.GetX(i));
            x2 = std::max(x2, FrameD->Cadre.GetX(i));
            y1 = std::min(y1, FrameD->Cadre.GetY(i));
            y2 = std::max(y2, FrameD->Cadre.GetY(i));
        }
        const double mx = (x2 - x1) * 0.25, my = (y2 - y1) * 0.25;
        if (std::isfinite(mx) && std::isfinite(my) && mx > 0 && my > 0)
            vzWndZoomRect(FrameD->Win(), x1 - mx, y1 - my, x2 + mx, y2 + my);
    }
    if (FZorvTools != nullptr) {
        FZorvTools->ChargeTVDessin();
        FZorvTools->Active(6);
    }
    MAJOk = 1;
    vzEventsEnable(1);
    // The rectified drawing is the file just read, the source drawing empty: nothing to save yet.
    PlansEnregistres();
    Redessine(FrameD);
    Redessine(FrameS);
}
