// The orthophoto page of the tools palette: the orthophoto frame over the rectified drawing, the drawing
// units per output pixel, and the picture of the frame computed from the photo through the inverse
// homography, previewed and saved as JPEG, BMP or TIFF.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <atomic>
#include <climits>
#include <cmath>
#include <memory>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/ortho_picture.h"
#include "rectify/orthophoto.h"
#include "rectify/photo_load.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/image_viewer.h"
#include "ui/pending_input.h"
#include "ui/progress_stop.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"
#include "base/regular_files.h"

using namespace vzapi;

namespace {

QLabel* OLabel(QWidget* parent, QVBoxLayout* l, const char* name, const QString& text) {
    auto* lab = new QLabel(text, parent);
    lab->setObjectName(QString::fromLatin1(name));
    lab->setWordWrap(true);
    l->addWidget(lab);
    return lab;
}

QLabel* Titre(QWidget* parent, QVBoxLayout* l, const char* name, const QString& text) {
    QLabel* lab = OLabel(parent, l, name, text);
    QFont f = lab->font();
    f.setBold(true);
    f.setUnderline(true);
    lab->setFont(f);
    QPalette pal = lab->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    lab->setPalette(pal);
    return lab;
}

// A size in bytes as the page shows it: the bytes and the megabytes with one decimal.
QString Octets(qint64 n) {
    return QString::number(n) + QStringLiteral(" octets\n(") +
           FormatNombre(QStringLiteral("0.0"), static_cast<double>(n) / 1024.0 / 1024.0) + QStringLiteral(" Mo)");
}

// A frame size over the resolution as a pixel count: truncated, 0 for a resolution that is zero, negative
// or not a number, held below the int range.
int PixelsRes(double taille, double upix) {
    if (!(upix > 0) || !std::isfinite(taille) || taille <= 0)
        return 0;
    const double n = taille / upix;
    return n >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

int Tronque(double v) {
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// The preview shows a copy of the orthophoto of at most this many pixels: enough to look it over, whatever
// the size of the picture that is saved.
constexpr int64_t kPixelsApercu = 4'000'000;

// The types the orthophoto is saved as; the first pattern of each, in lower case, is the extension given.
const QString kFiltreOrtho =
    QStringLiteral("Fichier Image JPEG|*.jpg;*.JPG|Fichier Bitmap|*.bmp;*.BMP|Fichier TIF|*.tif;*.TIF");

const QString kTropGrand = QStringLiteral(
    "La taille de l'orthophoto est plus de 10 fois plus grande que l'image source\nAjustez le cadre et/ou la "
    "résolution");

void MontreProgression(QWidget& progress) {
    // Shown and painted before the work starts: the events are pumped (the user's input apart, which waits
    // for the window) until the window system shows it, half a second at most.
    progress.show();
    QElapsedTimer attente;
    attente.start();
    do {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } while (progress.windowHandle() != nullptr && !progress.windowHandle()->isExposed() && attente.elapsed() < 500);
    progress.repaint();
}

// Writes the orthophoto under a progress window over `over`, a stop asked through `question`; why (when
// given) gets the reason of a failure.
bool EnregistreOrtho(QWidget* over, const std::function<bool(const QString&)>& question, const OrthoPicture& out,
                     const QString& fileName, bool& stopped, QString* why) {
    // A progress window while the picture is written: the windows stay painted and its stop (asked once)
    // ends the write with no file written and the one that was there kept. The bar shows the work going on
    // (how far the writer is, it does not tell).
    StopProcess = 0;
    stopped = false;
    TFProgressStop progress(over, QStringLiteral("Enregistrement de l'image redressée"),
                            QStringLiteral("Orthophoto de ") + QString::number(out.Width()) + QStringLiteral(" x ") +
                                QString::number(out.Height()) + QStringLiteral(" pixels\nEnregistrement"),
                            0);
    progress.Barre->setRange(0, 0);
    MontreProgression(progress);
    const bool saved = out.Save(fileName, [&] {
        QApplication::processEvents();
        if (StopProcess == 0)
            return true;
        StopProcess = 0;
        stopped = !question || question(QStringLiteral("On arrête l'enregistrement ?"));
        return !stopped;
    }, why);
    progress.hide();
    return saved && !stopped;
}

}  // namespace

void TFZorvTools::BuildOrtho() {
    auto* outer = new QVBoxLayout(PageOrthophoto);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* panel8 = new QWidget(PageOrthophoto);
    panel8->setObjectName(QStringLiteral("Panel8"));
    outer->addWidget(panel8);
    outer->addStretch(1);
    auto* l = new QVBoxLayout(panel8);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    QLabel* label5 = OLabel(panel8, l, "Label5", QStringLiteral("ORTHOPHOTO"));
    QFont f = label5->font();
    f.setBold(true);
    label5->setFont(f);
    Titre(panel8, l, "Label7", QStringLiteral("Image Source"));
    OlabFichier = OLabel(panel8, l, "OlabFichier", QString());
    OlabDim = OLabel(panel8, l, "OlabDim", QString());
    OlabTaille = OLabel(panel8, l, "OlabTaille", QStringLiteral("Taille Source"));
    OlabTaille->setWordWrap(false);  // its own line breaks
    ORecadrer = new QPushButton(QStringLiteral("Recadrer"), panel8);
    ORecadrer->setObjectName(QStringLiteral("ORecadrer"));
    ORecadrer->setToolTip(QStringLiteral("Recadre l'image destination"));
    l->addWidget(ORecadrer);
    Titre(panel8, l, "Label8", QStringLiteral("Orthophoto"));
    OlabMini = OLabel(panel8, l, "OlabMini", QStringLiteral("Mini"));
    OlabMini->setWordWrap(false);  // its own line breaks
    OlabMaxi = OLabel(panel8, l, "OlabMaxi", QStringLiteral("Maxi"));
    OlabMaxi->setWordWrap(false);  // its own line breaks
    OLabDimU = OLabel(panel8, l, "OLabDimU", QStringLiteral("Dim"));
    OLabel(panel8, l, "LabUPix", QStringLiteral("Unités par Pixel"));
    auto* row = new QHBoxLayout;
    edUPix = new TFloatEdit(8, panel8);
    edUPix->setObjectName(QStringLiteral("edUPix"));
    edUPix->setToolTip(QStringLiteral("Unites par pixel"));
    row->addWidget(edUPix, 1);
    Button1 = new QPushButton(QStringLiteral("OK"), panel8);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Valider les unités par pixel"));
    Button1->setFixedWidth(32);
    row->addWidget(Button1);
    l->addLayout(row);
    OlabDimRes = OLabel(panel8, l, "OlabDimRes", QStringLiteral(" Dim Resultat"));
    OlabSizeRes = OLabel(panel8, l, "OlabSizeRes", QStringLiteral("Taille résultat"));
    OlabSizeRes->setWordWrap(false);  // its own line breaks
    Button2 = new QPushButton(QStringLiteral("RAZ"), panel8);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Recalul des paramètres initiaux, recadrage, Unités par pixel"));
    l->addWidget(Button2);
    Button12 = new QPushButton(QStringLiteral("Enregistrer"), panel8);
    Button12->setObjectName(QStringLiteral("Button12"));
    l->addWidget(Button12);

    connect(ORecadrer, &QPushButton::clicked, this, [this] { ORecadrerClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    edUPix->OnValide = [this] { Button1Click(); };
    connect(Button2, &QPushButton::clicked, this, [this] { OrthoInit(); });
    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });

    // What a user answers; tests replace them. Each window opens over the main window (the palette itself
    // is hidden: its pages show in the main window) and waits for what the user gives it: the keys typed
    // and the clicks made before it could be seen are thrown away.
    // The program's own save dialog (French whatever the desktop), which asks before replacing a file.
    // A name typed without an extension gets the one of the type chosen, in lower case (the dialog puts
    // the first pattern of a newly chosen type in place of the name's extension: lower case too).
    DemandeFichier = [this](const QString& defaut) {
        SaveFileRequest request;
        request.title = QStringLiteral("Sauvegarde de l'OthoPhoto");
        request.filter = kFiltreOrtho;
        request.fileName = defaut;
        request.filterIndex = TypeDuNom(defaut, kFiltreOrtho);
        request.confirmOverwrite = true;
        for (;;) {
            JetteSaisieEnAttente();
            const SaveFileAnswer answer = QrnSaveFile(FenetreOrtho(), request);
            const QString name = AvecExtensionDuType(answer.fileName, request.filter, answer.filterIndex);
            // The dialog asked about the name it gave; a name that got its extension here is asked about now.
            if (name == answer.fileName || !QFileInfo::exists(name) || !Question ||
                Question(QStringLiteral("Le fichier ") + QDir::fromNativeSeparators(name) +
                         QStringLiteral(" existe déjà. Voulez-vous le remplacer ?")))
                return name;
            request.fileName = name;
            request.filterIndex = answer.filterIndex;
        }
    };
    // The preview is a scaled copy; its view and its caption give the orthophoto's own size (the picture's
    // own for a picture larger than the page's orthophoto).
    Apercu = [this](const QImage& image) {
        JetteSaisieEnAttente();
        TVisuImage visu(FenetreOrtho());
        const bool copie = LargeurRes >= image.width() && HauteurRes >= image.height();
        visu.Image(image, copie ? LargeurRes : image.width(), copie ? HauteurRes : image.height());
        return visu.exec() == QDialog::Accepted;
    };
    Question = [this](const QString& question) { return DemandeOuiNon(FenetreOrtho(), question); };
    QuestionArret = [this](const QString& question) { return DemandeArret(FenetreOrtho(), question); };
    Message = [this](const QString& message) { QMessageBox::information(FenetreOrtho(), QString(), message); };
}

void TFZorvTools::OrthoInit() {
    cFrameCalage* src = Zorv ? Zorv->CadS : nullptr;
    cFrameCalage* dst = Zorv ? Zorv->CadD : nullptr;
    if (dst && dst->LayerCadre.hTab)
        dst->LayerCadre.SetLocked(0);
    Largeur = src ? src->GetWPix() : 0;
    Hauteur = src ? src->GetHPix() : 0;
    const QString fic = src ? src->FileImage : QString();
    OlabFichier->setText(QFileInfo(fic).fileName());
    OlabDim->setText(QString::number(Largeur) + QStringLiteral(" x ") + QString::number(Hauteur) +
                     QStringLiteral(" (") + QString::number(qint64{Largeur} * Hauteur) + QStringLiteral(" pixels)"));
    OlabTaille->setText(Octets(src && src->Image.hTab ? static_cast<quint32>(src->Image.GetSize()) : 0));
    if (Largeur <= 0 || Hauteur <= 0 || !dst) {
        // No photo: nothing to frame; the page shows the empty photo and keeps its resolution.
        OrthoUpdate();
        return;
    }
    // The photo through the direct homography, as far as the plane lies in front of the camera.
    const int hw = Largeur / 2, hh = Hauteur / 2;
    if (!EtendueImage(Zorv->Homo, hw, hh, Xmin, Ymin, Xmax, Ymax)) {
        OrthoUpdate();
        return;
    }
    if (dst->hRect) {
        vzPropPutFloat(dst->hRect, VZ_PROP_RECT_XCEN, (Xmin + Xmax) / 2);
        vzPropPutFloat(dst->hRect, VZ_PROP_RECT_YCEN, (Ymin + Ymax) / 2);
        vzPropPutFloat(dst->hRect, VZ_PROP_RECT_WIDTH, Xmax - Xmin);
        vzPropPutFloat(dst->hRect, VZ_PROP_RECT_HEIGHT, Ymax - Ymin);
        vzEntToTop(dst->hRect);
        vzPropPutBool(dst->hRect, VZ_PROP_ENT_HIDDEN, 0);
        vzEntUpdate(dst->hRect);
    }
    if (auto* frame = dynamic_cast<TFrame1*>(dst); frame && frame->Win()) {
        const double dx = (Xmax - Xmin) / 10, dy = (Ymax - Ymin) / 10;
        vzWndZoomRect(frame->Win(), Xmin - dx, Ymin - dy, Xmax + dx, Ymax + dy);
        vzWndRedraw(frame->Win());
    }
    edUPix->SetValue((Xmax - Xmin) / Largeur);
    OrthoUpdate();
}

void TFZorvTools::OrthoUpdate() {
    HANDLE rect = Zorv && Zorv->CadD ? Zorv->CadD->hRect : nullptr;
    double w = 0, h = 0;
    if (rect) {
        Xmin = vzPropGetFloat(rect, VZ_PROP_ENT_XMIN);
        Ymin = vzPropGetFloat(rect, VZ_PROP_ENT_YMIN);
        Xmax = vzPropGetFloat(rect, VZ_PROP_ENT_XMAX);
        Ymax = vzPropGetFloat(rect, VZ_PROP_ENT_YMAX);
        w = vzPropGetFloat(rect, VZ_PROP_RECT_WIDTH);
        h = vzPropGetFloat(rect, VZ_PROP_RECT_HEIGHT);
    }
    Largeur = Tronque(Xmax - Xmin);
    Hauteur = Tronque(Ymax - Ymin);
    const QString f3 = QStringLiteral("0.000");
    OlabMini->setText(QStringLiteral("Mini : X ") + FormatNombre(f3, Xmin) + QStringLiteral("\n           Y ") + FormatNombre(f3, Ymin));
    OlabMaxi->setText(QStringLiteral("Maxi : X ") + FormatNombre(f3, Xmax) + QStringLiteral("\n           Y ") + FormatNombre(f3, Ymax));
    OLabDimU->setText(FormatNombre(FormatLongueur, Largeur) + QStringLiteral(" x ") + FormatNombre(FormatLongueur, Hauteur));
    // The frame's own size, so that a turned frame keeps its size; a resolution of 0 gives no picture.
    LargeurRes = PixelsRes(w, edUPix->Value());
    HauteurRes = PixelsRes(h, edUPix->Value());
    OrthoAfficheRes();
}

void TFZorvTools::OrthoAfficheRes() {
    const qint64 n = qint64{LargeurRes} * HauteurRes;
    OlabDimRes->setText(QString::number(LargeurRes) + QStringLiteral(" x ") + QString::number(HauteurRes));
    // 24 bits a pixel: three bytes each.
    OlabSizeRes->setText(QStringLiteral("Taille : ") + Octets(3 * n));
    cFrameCalage* src = Zorv ? Zorv->CadS : nullptr;
    const qint64 photo = src ? qint64{src->GetWPix()} * src->GetHPix() : 0;
    PageOrthophoto->layout()->invalidate();
    PageOrthophoto->layout()->activate();
    if (n > 10 * photo)
        Info(kTropGrand);
}

void TFZorvTools::Button1Click() {
    if (edUPix->Value() == 0) {
        Info(QStringLiteral("Valeur nulle incorrecte !"));
        edUPix->setFocus();
        return;
    }
    OrthoUpdate();
}

void TFZorvTools::ORecadrerClick() {
    if (!Zorv)
        return;
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
        if (f && f->Model())
            vzBlockSelectEnt(f->Model(), nullptr, 0);
    cFrameCalage* dst = Zorv->CadD;
    if (!dst)
        return;
    if (dst->LayerCadre.hTab)
        dst->LayerCadre.SetLocked(0);
    if (dst->hRect) {
        vzPropPutBool(dst->hRect, VZ_PROP_ENT_HIDDEN, 0);
        vzBlockSelectEnt(dst->Model(), dst->hRect, 1);
    }
    if (auto* frame = dynamic_cast<TFrame1*>(dst); frame && frame->Win())
        vzWndRedraw(frame->Win());
}

void TFZorvTools::Button12Click() {
    cFrameCalage* src = Zorv ? Zorv->CadS : nullptr;
    const QFileInfo photo(src ? src->FileImage : QString());
    const QString defaut = photo.absolutePath() + u'/' + photo.completeBaseName() + QStringLiteral("_R.jpg");
    const qint64 octets = src && src->Image.hTab ? static_cast<quint32>(src->Image.GetSize()) : 0;
    // The output's bytes (three a pixel) against the photo's.
    if (3 * qint64{LargeurRes} * HauteurRes > 1.1 * octets) {
        const QString q = QStringLiteral("ATTENTION\nTaille source : ") + OlabTaille->text() +
                          QStringLiteral("\nTaille Dest : ") + OlabSizeRes->text() +
                          QStringLiteral("\nLa taille de l'image redressée est supérieure à la taille initiale\n"
                                         "On continue ?");
        if (!Question || !Question(q))
            return;
    }
    const QString fic = DemandeFichier ? DemandeFichier(defaut) : QString();
    if (!fic.isEmpty())
        OrthoImage(fic);
}

QWidget* TFZorvTools::FenetreOrtho() { return PageOrthophoto != nullptr ? PageOrthophoto->window() : window(); }

OrthoPicture TFZorvTools::CalculeOrtho() {
    cFrameCalage* src = Zorv ? Zorv->CadS : nullptr;
    cFrameCalage* dst = Zorv ? Zorv->CadD : nullptr;
    const int W = LargeurRes, H = HauteurRes;
    LignesCalculees = 0;
    const qint64 photoPixels = src ? qint64{src->GetWPix()} * src->GetHPix() : 0;
    if (10 * photoPixels < qint64{W} * H) {
        Info(kTropGrand + QStringLiteral("\nCalcul impossible"));
        return {};
    }
    if (W <= 0) {
        Info(QStringLiteral("Largeur de l'image nulle, Abandon !"));
        return {};
    }
    if (H <= 0) {
        Info(QStringLiteral("Hauteur de l'image nulle, Abandon !"));
        return {};
    }
    HANDLE rect = dst ? dst->hRect : nullptr;
    const double angle = rect ? vzPropGetFloat(rect, VZ_PROP_RECT_ANGLE) : 0.0;
    const double cx = rect ? vzPropGetFloat(rect, VZ_PROP_RECT_XCEN) : (Xmin + Xmax) / 2;
    const double cy = rect ? vzPropGetFloat(rect, VZ_PROP_RECT_YCEN) : (Ymin + Ymax) / 2;
    // The progress window shows, painted, before anything else is done; its text tells the step under way
    // (preparing the photo and the picture, computing, writing), and it hears its stop button, Escape and
    // its close box in every step. While it shows, nothing but it takes the user's input. A stop is asked
    // once: Yes ends the work with nothing, No goes on.
    StopProcess = 0;
    bool stopped = false;
    std::atomic<bool> held{false};
    const QString taille =
        QStringLiteral("Orthophoto de ") + QString::number(W) + QStringLiteral(" x ") + QString::number(H) +
        QStringLiteral(" pixels\n");
    TFProgressStop progress(FenetreOrtho(), QStringLiteral("Calcul de l'image redressée"),
                            taille + QStringLiteral("Préparation"), H);
    MontreProgression(progress);
    const auto goOn = [&] {
        QApplication::processEvents();
        if (StopProcess == 0)
            return true;
        StopProcess = 0;
        // The threads wait while the user answers, and do not start again when told to stop.
        held = true;
        stopped = !QuestionArret || QuestionArret(QStringLiteral("On arrete le Calcul ?"));
        held = stopped;
        return !stopped;
    };
    // The photo's pixels: the picture PhotoSource gives, else the photo the source frame holds (the engine's
    // record, read in place: nothing is copied and the file is not read again; a record of a depth the
    // loop does not read is converted once).
    QImage photo = PhotoSource ? PhotoSource() : QImage();
    if (!photo.isNull() && PixelsOf(photo).top == nullptr)
        photo = photo.convertToFormat(QImage::Format_RGB32);
    PhotoPixels pixels = photo.isNull() && src ? PixelsOfRecord(src->Image.hTab) : PixelsOf(photo);
    if (pixels.top == nullptr && photo.isNull() && src) {
        bool sansPhoto = true;
        photo = ImagePhoto(src->Image.hTab, &sansPhoto);
        if (photo.isNull() && !sansPhoto) {
            progress.hide();
            Info(QStringLiteral("La mémoire manque pour lire la photo : l'orthophoto n'est pas calculée."));
            return {};
        }
        pixels = PixelsOf(photo);
    }
    if (pixels.top == nullptr) {
        // No photo pixels: every output pixel is white.
        photo = QImage(std::max(1, src ? src->GetWPix() : 1), std::max(1, src ? src->GetHPix() : 1),
                       QImage::Format_RGB32);
        photo.fill(Qt::white);
        pixels = PixelsOf(photo);
    }
    if (!goOn())
        return {};
    // The picture is had at once (its pixels are not filled before the computation writes them).
    OrthoPicture out(W, H);
    if (out.IsNull()) {
        progress.hide();
        Info(QStringLiteral("Mémoire insuffisante pour une orthophoto de ") + QString::number(W) +
             QStringLiteral(" x ") + QString::number(H) + QStringLiteral(" pixels"));
        return {};
    }
    progress.Texte->setText(taille + QStringLiteral("Calcul"));
    // The bar follows the rows made, a few times a tenth of a second; the threads never wait for it.
    std::atomic<int> rowsMade{0};
    OrthoRun run;
    run.rowsMade = &rowsMade;
    run.hold = &held;
    run.goOn = [&](int rowsDone) {
        progress.Position(rowsDone);
        return goOn();
    };
    const bool made = OrthophotoCadre(pixels, Zorv->HomoDS, cx, cy, angle, edUPix->Value(), out.Target(), W, H, run);
    LignesCalculees = rowsMade.load();
    progress.hide();
    if (!made) {
        if (!stopped)
            Info(QStringLiteral("Calcul de l'orthophoto impossible"));
        return {};
    }
    return out;
}

QImage TFZorvTools::ImageOrtho() { return CalculeOrtho().Copy(); }

void TFZorvTools::CalculOrtho() { OrthoUpdate(); }

QString TFZorvTools::OrthoImage(const QString& fileName) {
    if (!Zorv)
        return QString();
    const OrthoPicture out = CalculeOrtho();
    if (out.IsNull())
        return QString();
    if (Apercu && !Apercu(out.Scaled(kPixelsApercu)))
        return QString();
    if (auto* frame = dynamic_cast<TFrame1*>(Zorv->CadD); frame && frame->Win())
        vzWndRedraw(frame->Win());
    // ".JPG", ".BMP" and ".TIF" (the extension compared in upper case); any other is not saved. The windows
    // stay painted while a large picture is written, under a window whose stop ends the write. A save that
    // fails says why and offers the save dialog again: the picture computed is kept for the name chosen then.
    QString fichier = fileName;
    for (;;) {
        const QString ext = QFileInfo(fichier).suffix().toUpper();
        const bool known = ext == QStringLiteral("JPG") || ext == QStringLiteral("BMP") || ext == QStringLiteral("TIF");
        QString why = OrthoPicture::UnknownExtensionReason(fichier);
        bool stopped = false;
        if (known && EnregistreOrtho(FenetreOrtho(), QuestionArret, out, fichier, stopped, &why))
            break;
        if (stopped)
            return QString();
        Info(QStringLiteral("Sauvegarde de l'orthophoto ") + QDir::fromNativeSeparators(fichier) +
             QStringLiteral(" impossible :\n") + why +
             QStringLiteral("\nL'orthophoto calculée est gardée : choisissez un autre fichier."));
        fichier = DemandeFichier ? DemandeFichier(fichier) : QString();
        if (fichier.isEmpty())
            return QString();
    }
    StopProcess = 0;
    Info(QStringLiteral("L'orthophoto de ") + QString::number(out.Width()) + QStringLiteral(" x ") +
         QString::number(out.Height()) + QStringLiteral(" pixels est enregistrée dans le fichier\n") +
         QDir::fromNativeSeparators(QFileInfo(fichier).absoluteFilePath()));
    return fichier;
}
