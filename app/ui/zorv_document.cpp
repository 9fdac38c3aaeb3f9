// The window operations of the rectification document: the frames and the palette it makes, the opening
// of a photo, the save questions, the calibration modes and the selection of their elements in the source
// window, the captions and the layer services the palette and the object-type dialog call.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <functional>

#include "cadlink/engine_text.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/drawing_changed.h"
#include "rectify/photo.h"
#include "rectify/photo_load.h"
#include "rectify/zorv.h"
#include "ui/calibrer.h"
#include "ui/caption_panel.h"
#include "ui/divers.h"
#include "ui/frame.h"
#include "ui/metre.h"
#include "ui/layer_dlg.h"
#include "ui/param.h"
#include "ui/startup.h"
#include "ui/main_window.h"
#include "base/tools.h"
#include "ui/tools_palette.h"
#include "base/regular_files.h"

using namespace vzapi;

namespace zorv_document_detail {


HANDLE WinOf(TFrame1* f) { return f != nullptr ? f->Win() : nullptr; }

void RedrawFrame(TFrame1* f) {
    if (f != nullptr && f->Cad)
        f->Cad->Redraw();
}

void SelectInModel(HANDLE model, HANDLE ent) {
    if (model != nullptr && ent != nullptr)
        vzBlockSelectEnt(model, ent, 1);
}

// Clears the selection of a frame's model space.
void UnselectModel(cFrameCalage* f) {
    if (f != nullptr && f->Model() != nullptr)
        vzBlockSelectEnt(f->Model(), nullptr, 0);
}

// False for a file that a picture reader of the toolkit knows by its name's extension but cannot read
// (damaged, or not a picture at all): opening it would empty both frames for nothing. Files of other
// formats are left to the engine.
bool PhotoLisible(const QString& file) {
    const QByteArray ext = QFileInfo(file).suffix().toLower().toLatin1();
    if (!QImageReader::supportedImageFormats().contains(ext))
        return true;
    QFile f;
    if (!OuvreFichierRegulier(f, file))
        return false;
    QImageReader reader(&f, ext);
    return reader.canRead() && reader.size().isValid() && !reader.size().isEmpty();
}

// The photo read by the engine in a drawing of its own, before anything of the work in progress is
// emptied: a file whose header reads well may still hold a picture the engine cannot decode, and the frames
// are emptied only for a photo that will be placed. The trial drawing is kept until the frames have loaded
// the photo: they then share its pixels instead of reading the file again.
class EssaiPhoto {
public:
    EssaiPhoto() = default;
    EssaiPhoto(const EssaiPhoto&) = delete;
    EssaiPhoto& operator=(const EssaiPhoto&) = delete;
    ~EssaiPhoto() {
        if (drw_ != nullptr)
            vzDeleteDrawing(drw_);
    }
    bool Charge(const QString& file) {
        drw_ = vzCreateDrawing();
        if (drw_ == nullptr)
            return false;
        image_.Add(drw_, QStringLiteral("ESSAI"), file);
        return image_.hTab != nullptr && image_.GetWPix() > 0 && image_.GetHPix() > 0;
    }
    bool Endommagee() const { return PhotoEndommagee(image_.hTab); }
    // What the image library said while the engine read the photo: one line on the error output.
    void DitRemarques(const QString& file) const {
        const QString remarques = MessageBibliotheque(image_.hTab, file);
        if (!remarques.isEmpty())
            std::fprintf(stderr, "Zorvix : %s\n", remarques.toUtf8().constData());
    }

private:
    HANDLE drw_ = nullptr;
    cImage image_;
};

void FocusSource(cZorv& z) {
    if (HANDLE w = WinOf(z.FrameS))
        vzWndSetFocus(w);
}

}  // namespace zorv_document_detail

using namespace zorv_document_detail;

cZorv::~cZorv() {
    // The dialogs this document made go first (the object-type dialog's view lives in the engine).
    if (FParam != nullptr && FParam->property("ZorvDocument").value<void*>() == this) {
        if (FZorvTools != nullptr && FZorvTools->PanelParam == FParam->PanelParam)
            FZorvTools->PanelParam = nullptr;
        delete FParam;
        FParam = nullptr;
    }
    if (LayerDlg != nullptr && LayerDlg->property("ZorvDocument").value<void*>() == this) {
        delete LayerDlg;
        LayerDlg = nullptr;
    }
    // The palette's pages go back to the palette before it goes (the main window shows them in its tools
    // column); the frames go before the panels that host them.
    if (FZorvTools != nullptr && Vue == FZorvTools) {
        if (FZorvTools->Pages != nullptr && FZorvTools->Pages->parentWidget() != FZorvTools)
            FZorvTools->Pages->setParent(FZorvTools);
        delete FZorvTools;
        FZorvTools = nullptr;
        Vue = nullptr;
    }
    delete FDivers;  // owned by the main window: goes with the document it serves
    if (FrameS != nullptr && CadS == FrameS)
        CadS = nullptr;
    if (FrameD != nullptr && CadD == FrameD)
        CadD = nullptr;
    delete FrameS;
    delete FrameD;
    FrameS = FrameD = nullptr;
    if (FCalibrer != nullptr && FCalibrer->parentWidget() == Parent)
        delete FCalibrer;  // its destructor clears FCalibrer
}

void cZorv::CreeFenetres(QWidget* Owner, TPanneauTitre* CadSo, TPanneauTitre* CadDe, QWidget* CadPS1,
                         QWidget* CadPD1) {
    Parent = Owner;
    // The camera calibration dialog answers the coefficient of each new photo.
    CreeCalibrer(Owner);
    if (!Dialogues.Coefficient)
        Dialogues.Coefficient = [](HANDLE hImage) { return FCalibrer != nullptr ? FCalibrer->Coefficient(hImage) : 0.0; };
    if (!Dialogues.Mode4Points)
        Dialogues.Mode4Points = [this] {
            if (FCalibrer != nullptr)
                FCalibrer->Mode4Points(*this);
        };
    FZorvTools = new TFZorvTools(nullptr);
    Vue = FZorvTools;
    CadSource = CadSo;
    CadDest = CadDe;
    CadPS = CadPS1;
    CadPD = CadPD1;
    FrameS = new TFrame1(CadSource != nullptr ? CadSource->Client() : nullptr, kFrameSource, CadPS);
    CadS = FrameS;
    if (CadSource != nullptr)
        CadSource->SetCaption(QStringLiteral("IMAGE SOURCE"));
    FrameD = new TFrame1(CadDest != nullptr ? CadDest->Client() : nullptr, kFrameRectified, CadPD);
    CadD = FrameD;
    if (CadDest != nullptr)
        CadDest->SetCaption(QStringLiteral("IMAGE REDRESSEE"));
    // The settings dialogs of the folder, the report's parts and the dimension style.
    FDivers = new TFDivers(Owner);
    Dialogues.InfosDossier = [this] {
        if (FDivers != nullptr)
            FDivers->Dossier(Parent);
    };
    // The report asks which of its parts the user wants, and reads the rectified drawing's measurement list.
    Dialogues.HTMImprime = [this] { return FDivers != nullptr ? FDivers->HTMImprime(Parent) : 1; };
    Dialogues.HTMOk = [](int n) { return FDivers != nullptr ? FDivers->HTMOk(n) : 1; };
    Dialogues.MetreRapport = [this](HANDLE hDrw) {
        QList<cMetreLigneRapport> lignes;
        cMetre metre;
        metre.Calcul(vzPropGetHandle(hDrw, VZ_PROP_DRW_BLOCK_MODEL), nullptr);
        for (int i = 0; i < metre.Count(); ++i)
            lignes.push_back({metre.MetreIndex(i), metre.Row(i)->InfosEnt(0, FormatDist, FormatSurf)});
        return lignes;
    };
    // Both frames draw on the object type chosen in the palette's tree, and their type lists choose it there;
    // the dimension style they set is the rectified drawing's.
    for (TFrame1* f : {FrameS, FrameD}) {
        f->DimChange = [this](TFrame1*) {
            if (FDivers != nullptr)
                FDivers->DimChange(Parent);
        };
        f->ActiveLayer = [] { return FZorvTools != nullptr ? FZorvTools->ActiveLayer() : nullptr; };
        f->SelectLayer = [](HANDLE layer) {
            if (FZorvTools != nullptr)
                FZorvTools->TVSelectLayer(layer);
        };
    }
    CreeDialogues(Owner);
    // The drawing files: the document's own operations, asked by its save questions and the palette.
    Dialogues.SauvePlanS = [this](const QString& f) { SauvePlanS(f); };
    Dialogues.SauvePlanD = [this](const QString& f) { SauvePlanD(f); };
    Dialogues.LoadPlanS = [this](const QString& f) { LoadPlanS(f); };
    FZorvTools->LoadPlanS = [this] { LoadPlanS(QString()); };
    FZorvTools->SauvePlanS = [this] { SauvePlanS(QString()); };
    FZorvTools->SauvePlanD = [this] { SauvePlanD(QString()); };
    FZorvTools->Export = [this](int kind) { Export(kind, QString()); };
    // "Imprimer" of the palette and each frame's "Imprimer le plan" write the calculation report.
    FZorvTools->Imprime = [this] { Imprime(); };
    FrameS->Imprime = [this] { Imprime(); };
    FrameD->Imprime = [this] { Imprime(); };
    QApplication::processEvents();
    InitFenetres();
}

void cZorv::CreeDialogues(QWidget* Owner) {
    // The parameter table, bound to the general folder's values (its prototype made when missing).
    if (FParam == nullptr) {
        FParam = new TFParam(nullptr);
        FParam->setProperty("ZorvDocument", QVariant::fromValue(static_cast<void*>(this)));
        if (!MesDoc.isEmpty()) {
            EcritProtoStandard(MesDoc);
            FParam->SetFichier(MesDoc + QStringLiteral("/ZorvParam.par"));
            ZorvParametres(*this, FParam->Tables);
        }
    }
    Dialogues.FichierParametres = [this](const QString& fileName) {
        if (FParam == nullptr)
            return;
        // A bare name (as the drawing's record keeps it) lives in the general folder, whose standard
        // prototype is made again when it has gone.
        FParam->Tables.Dossier = MesDoc;
        EcritProtoStandard(MesDoc);
        const QString path = fileName.contains(u'/') ? fileName : MesDoc + u'/' + fileName;
        FParam->SetFichier(path);
        ZorvParametres(*this, FParam->Tables);
    };
    // The object types: the palette lists the dialog's types, shows its drawing and manages them with it.
    if (LayerDlg == nullptr) {
        LayerDlg = new TLayerDlg(Owner);
        LayerDlg->setProperty("ZorvDocument", QVariant::fromValue(static_cast<void*>(this)));
    }
    if (FZorvTools != nullptr) {
        // The palette's parameters page shows the values panel of the parameter table.
        FZorvTools->PanelParam = FParam->PanelParam;
        FZorvTools->ListeTypes = [] {
            std::vector<TFZorvTools::TypeObjet> out;
            if (LayerDlg != nullptr)
                for (const TypeListe& t : LayerDlg->Types())
                    out.push_back({t.hLayer, t.Groupe});
            return out;
        };
        FZorvTools->DessinTypes = [] { return LayerDlg != nullptr ? LayerDlg->Dessin() : nullptr; };
        FZorvTools->GestionTypes = [] {
            if (LayerDlg != nullptr)
                LayerDlg->exec();
        };
        FZorvTools->AjouteType = [](HANDLE hLayer) {
            if (LayerDlg == nullptr)
                return;
            // The new type goes into the group of the palette's type (else of the dialog's current node),
            // shown in the dialog for the user to name and set it up.
            if (QTreeWidgetItem* n = LayerDlg->Noeud(hLayer))
                LayerDlg->TV->setCurrentItem(n);
            else if (LayerDlg->TV->currentItem() == nullptr)
                LayerDlg->TV->setCurrentItem(LayerDlg->Groupes[0]);
            LayerDlg->bAjouteClick();
            LayerDlg->exec();
        };
        FZorvTools->RenommeType = [](HANDLE hLayer, const QString& name) {
            return LayerDlg != nullptr && LayerDlg->TVEdited(LayerDlg->Noeud(hLayer), name);
        };
        // The palette's tree follows every change of the dialog's types.
        LayerDlg->TypesChanges = [] {
            if (FZorvTools != nullptr)
                FZorvTools->ChargeTVDessin();
        };
    }
}

void cZorv::InitFenetres() {
    Init();
    vzEventsEnable(1);
    vzPropPutBool(nullptr, VZ_PROP_G_FILEPROGRESS, 1);
    if (FrameS != nullptr)
        FrameS->Init();
    if (FrameD != nullptr)
        FrameD->Init();
    if (FZorvTools != nullptr)
        FZorvTools->Active(1);
    // The frames hold no quadrilateral yet: the typed points start at the origin.
    for (int i = 0; i < 4; ++i) {
        P4P[i].x = CadS != nullptr ? CadS->Cadre.GetX(i) : 0.0;
        P4P[i].y = CadS != nullptr ? CadS->Cadre.GetY(i) : 0.0;
    }
    CoefNul = false;
    if (FZorvTools != nullptr && FZorvTools->MemoImage != nullptr)
        FZorvTools->MemoImage->clear();
    // Two empty drawings: nothing to save.
    PlansEnregistres();
}

QString cZorv::New() {
    vzEventsEnable(0);
    QString s = FrameS != nullptr ? FrameS->OuvreImage() : QString();
    EssaiPhoto essai;
    if (!s.isEmpty()) {
        // A photo refused leaves the rectification in progress as it is.
        QString refus = PhotoTropGrande(s);
        if (refus.isEmpty()) {
            ProgressionPhoto progression(static_cast<QWidget*>(FrameS), s);
            if (!PhotoLisible(s) || !essai.Charge(s))
                refus = MessagePhotoImpossible(s);
            else
                essai.DitRemarques(s);
        }
        if (!refus.isEmpty()) {
            Info(refus);
            s.clear();
        }
    }
    // The changed drawings are offered for saving first; a save asked for that did not happen keeps the
    // rectification in progress.
    if (!s.isEmpty() && !SauveModif())
        s.clear();
    if (!s.isEmpty()) {
        // The palette starts afresh with the new photo only: reset on a cancelled or refused choice, its
        // distance edit would recalculate the rectification in progress with no distance.
        if (FZorvTools != nullptr)
            FZorvTools->Init();
        InitFenetres();
        FrameS->ChargeImage(s);
        QStringList lines;
        if (FrameS->Image.hTab != nullptr)
            FrameS->Image.InfoReduite(lines);
        if (FZorvTools != nullptr && FZorvTools->MemoImage != nullptr)
            FZorvTools->MemoImage->setPlainText(lines.join(u'\n'));
        if (CadSource != nullptr)
            CadSource->SetCaption(QStringLiteral("IMAGE SOURCE :") + QrnFicReduit(FrameS->FileImage));
        Focale = FrameS->Image.hTab != nullptr ? FrameS->Image.GetDblFocale() : 0.0;
        Focale35 = FrameS->Image.hTab != nullptr ? FrameS->Image.GetDblFocale35() : 0.0;
        if (FrameD != nullptr)
            FrameD->ChargeImage(FrameS->FileImage);
        Coef = Dialogues.Coefficient && FrameS->Image.hTab != nullptr ? Dialogues.Coefficient(FrameS->Image.hTab) : 0.0;
        if (!(Coef > 0) || !std::isfinite(Coef)) {
            // No calibration for the camera: an arbitrary coefficient, the square root of the photo's width.
            Coef = std::sqrt(static_cast<double>(std::max(FrameS->GetWPix(), 0)));
            CoefNul = true;
        }
        if (FZorvTools != nullptr)
            FZorvTools->ActiveImage();
        Dcc = -Coef * Coef;
        // A photo that could not be placed leaves nothing to calculate on.
        if (!FrameS->FileImage.isEmpty())
            Calcul();
        if (FZorvTools != nullptr)
            FZorvTools->Active(1);
        FocusSource(*this);
        RedrawFrame(FrameD);
        RedrawFrame(FrameS);
        if (Dialogues.InfosDossier)
            Dialogues.InfosDossier();
        if (FZorvTools != nullptr) {
            FZorvTools->ChargeTVDessin();
            FZorvTools->TVUpdate(FrameD != nullptr ? FrameD->Cad.get() : nullptr, nullptr);
        }
        if (essai.Endommagee() && !FrameS->FileImage.isEmpty())
            Info(MessagePhotoEndommagee(FrameS->FileImage));
        // Both drawings are what the photo made of them: nothing the user would save yet.
        PlansEnregistres();
    }
    MAJOk = 1;
    vzEventsEnable(1);
    return FrameS != nullptr ? FrameS->FileImage : QString();
}

bool cZorv::SauveModif() {
    struct Plan {
        cFrameCalage* frame;
        const char16_t* question;
        const std::function<void(const QString&)>& sauve;
    };
    const Plan plans[] = {{CadS, u"Le plan SOURCE a été modifié, on l'enregistre ?", Dialogues.SauvePlanS},
                          {CadD, u"Le plan REDRESSE a été modifié, on l'enregistre ?", Dialogues.SauvePlanD}};
    for (const Plan& p : plans) {
        if (!PlanModifie(p.frame))
            continue;
        // Annuler (Escape, or the box closed without an answer) is the way back: nothing is saved, nothing
        // is given up, and the questions after it are not asked.
        const int answer = OuiNonAnnuler(QString::fromUtf16(p.question));
        if (answer != 1 && answer != 2)
            return false;
        if (answer == 2 || !p.sauve)
            continue;
        p.sauve(QString());
        // The save the user asked for did not happen (its dialog cancelled, a file that could not be
        // written): the work stays, and what was to follow waits.
        if (DessinModifie(p.frame->hDrw))
            return false;
    }
    return true;
}

bool cZorv::PlanModifie(cFrameCalage* Frame) {
    if (Frame == nullptr || Frame->hDrw == nullptr)
        return false;
    if (DessinModifie(Frame->hDrw))
        return true;
    // The values the drawing keeps in its record (mode, coefficient, distances, folder) may have been
    // typed since it was opened or saved without touching an entity.
    const QString avant = FromVzText(vzPropGetStr(Frame->hDrw, VZ_PROP_DRW_DESCR));
    QString maintenant;
    {
        const cGardeModifie garde({Frame->hDrw});
        maintenant = SauveVariables(Frame);
    }
    if (maintenant == avant)
        return false;
    MarqueModifie(Frame->hDrw, true);
    return true;
}

void cZorv::PlansEnregistres() {
    for (cFrameCalage* f : {CadS, CadD}) {
        if (f == nullptr || f->hDrw == nullptr)
            continue;
        SauveVariables(f);
        MarqueModifie(f->hDrw, false);
    }
}

int cZorv::ActiveMode(int Mod) {
    Mode = Mod;
    for (cFrameCalage* f : {CadS, CadD}) {
        if (f == nullptr)
            continue;
        if (f == FrameS || f == FrameD)
            static_cast<TFrame1*>(f == FrameS ? FrameS : FrameD)->ActiveMode(Mode);
        else
            f->ActiveMode(Mode);
    }
    Calcul();
    return 0;
}

void cZorv::ClickMode() {
    FocusSource(*this);
    UnselectModel(CadS);
    UnselectModel(CadD);
    if (CadS == nullptr)
        return;
    {
        // The layer unlocked for the editing changes nothing to save.
        const cGardeModifie garde({CadS->hDrw});
        CadS->LayerCadre.SetLocked(0);
    }
    const HANDLE model = CadS->Model();
    switch (Mode) {
    case kModeParalleles:
    case kModeParallelesRectangle:
        for (cPline& pl : CadS->Pl)
            SelectInModel(model, pl.hEnt);
        break;
    case kModeAngleDroit:
    case kModeHorizontaleVerticale:
        SelectInModel(model, CadS->Pl[0].hEnt);
        SelectInModel(model, CadS->Pl[2].hEnt);
        break;
    case kModeQuatrePoints:
        SelectInModel(model, CadS->Cadre.hEnt);
        if (Dialogues.Mode4Points)
            Dialogues.Mode4Points();
        break;
    case kModeDistancesMultiples:
        if (FZorvTools != nullptr)
            FZorvTools->Active(10);
        break;
    default:
        SelectInModel(model, CadS->Cadre.hEnt);
        break;
    }
    RedrawFrame(FrameS);
}

void cZorv::SelectAxe() {
    FocusSource(*this);
    UnselectModel(CadS);
    if (CadS != nullptr)
        SelectInModel(CadS->Model(), CadS->PCible.hEnt);
    Solution();
    Redraw();
}

void cZorv::SelectDist() {
    FocusSource(*this);
    UnselectModel(CadS);
    if (CadS != nullptr && CadS->PlDist.hEnt != nullptr) {
        CadS->PlDist.SetHidden(0);
        SelectInModel(CadS->Model(), CadS->PlDist.hEnt);
    }
    Solution();
    Redraw();
}

void cZorv::SelectDistR(int Index) {
    if (Index < kKeyDist1 || Index > kKeyDist1 + 4)
        return;
    const int i = Index - kKeyDist1;
    FocusSource(*this);
    UnselectModel(CadS);
    for (cFrameCalage* f : {CadS, CadD})
        if (f != nullptr && f->PlDistR[i].hEnt != nullptr)
            f->PlDistR[i].SetHidden(0);
    if (CadS != nullptr)
        SelectInModel(CadS->Model(), CadS->PlDistR[i].hEnt);
    Redraw();
}

void cZorv::Reorganise() {
    if (auto* form = dynamic_cast<TForm1*>(Parent))
        form->Reorganise();
}

void cZorv::Focus() {
    Redraw();
    if (CadSource == nullptr || CadDest == nullptr)
        return;
    const bool sourceFocus = WinOf(FrameS) != nullptr && vzPropGetBool(WinOf(FrameS), VZ_PROP_WND_FOCUS) != 0;
    CadSource->SetCaptionColor(sourceFocus ? kCaptionFocus : kCaptionOther);
    CadDest->SetCaptionColor(sourceFocus ? kCaptionOther : kCaptionFocus);
}

void cZorv::ObjetsVisible(cCad* Cad1, int Visible) {
    if (Cad1 == nullptr || Cad1->GethDrw() == nullptr)
        return;
    const HANDLE drw = Cad1->GethDrw();
    for (HANDLE lay = vzDrwGetFirstObject(drw, VZ_TABLE_LAYER); lay != nullptr; lay = vzDrwGetNextObject(drw, lay))
        if (vzPropGetInt(lay, VZ_PROP_TREC_INT4) == 1)
            vzPropPutBool(lay, VZ_PROP_LAYER_VISIBLE, Visible != 0);
    Cad1->Regen(nullptr);
}

void cZorv::InitVariables(TFrame1* Frame) {
    Dcc = -Coef * Coef;
    if (Frame == nullptr)
        return;
    Frame->ChargeDessin();
    QStringList memo;
    if (Frame->Type == kFrameSource && Frame->Image.hTab != nullptr) {
        cImage& im = Frame->Image;
        const QString desc = FromVzText(vzPropGetStr(im.hTab, VZ_PROP_TREC_DESCR));
        QString* texts[9] = {&im.Date,  &im.Fabricant, &im.Modele,    &im.NoSerie, &im.Focale,
                             &im.Focale35, &im.Vitesse, &im.Longitude, &im.Latitude};
        for (int i = 0; i < 9; ++i)
            *texts[i] = STR(desc, i + 1, QStringLiteral("|"));
        const QString file = im.GetFileName();
        memo << QStringLiteral("Fichier  : ") + QrnFileName(file) << QStringLiteral("Rep      : ") + QrnFileDir(file)
             << QStringLiteral("Date \t   : ") + im.Date << QStringLiteral("Appareil : ") + im.Fabricant
             << QStringLiteral("Modele   : ") + im.Modele << QStringLiteral("No Série : ") + im.NoSerie
             << QStringLiteral("Largeur  : ") + QString::number(im.GetWPix())
             << QStringLiteral("Hauteur  : ") + QString::number(im.GetHPix())
             << QStringLiteral("Focale   : ") + im.Focale << QStringLiteral("f 35mm   : ") + im.Focale35
             << QStringLiteral("Vitesse  : ") + im.Vitesse << QString()
             << QStringLiteral("Longitude : ") + im.LongitudeDegre()
             << QStringLiteral("Latitude  : ") + im.LatitudeDegre();
    }
    if (FZorvTools == nullptr)
        return;
    if (!memo.isEmpty() && FZorvTools->MemoImage != nullptr)
        for (const QString& line : memo)
            FZorvTools->MemoImage->appendPlainText(line);
    QStringList info;
    InfoComplete(info);
    if (FZorvTools->Memo1 != nullptr)
        FZorvTools->Memo1->setPlainText(info.join(u'\n'));
}

