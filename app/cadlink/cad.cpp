#include "cadlink/cad.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "cadlink/vizenta_load.h"
#include "base/tools.h"
#include "base/regular_files.h"

int IsInit = 0;
cEvent* Event = nullptr;
QList<cCad*> LCad;

namespace {

// The view command that zooms to the drawing's extents.
constexpr int kZoomExtentsCommand = 33;

}  // namespace

int LoadEngineTexts(const QString& programFolder) {
    return programFolder.isEmpty() ? 0 : LoadEngineTextsFile(programFolder + QStringLiteral("/data/vz_francais.lng"));
}

int LoadEngineTextsFile(const QString& file) {
    if (file.isEmpty() || !QFileInfo::exists(file))
        return 0;
    return vzStrFileLoad(VzText(file));
}

namespace {

// The program's folder without its closing delimiter.
QString ProgramFolderPath() {
    QString folder = RepProg();
    folder.chop(1);
    return folder;
}

// Loads, binds and starts the engine and registers the program's event dispatcher.
void StartEngine() {
    // Whether the engine loads or not, the start goes on: every engine call then answers zero.
    LoadEngineLibrary();
    vzInitialize();
    Event = new cEvent(nullptr);
    Event->Init();
}

}  // namespace

void QrnInitCad() {
    if (IsInit != 0)
        return;
    StartEngine();
    IsInit = 1;
    const QString folder = ProgramFolderPath();
    LoadEngineTexts(folder);
    LCad.clear();
    // The engine takes a folder only when it is an existing directory; otherwise it keeps its own.
    const QString general = folder + QStringLiteral("/general");
    vzPropPutStr(nullptr, vzapi::VZ_PROP_G_DIRCONFIG, VzText(general));
    vzPropPutStr(nullptr, vzapi::VZ_PROP_G_DIRLANG, VzText(general));
    vzPropPutBool(nullptr, vzapi::VZ_PROP_G_FILEPROGRESS, 1);
}

void QrnInitCad(QWidget* panProp) {
    if (IsInit != 0)
        return;
    StartEngine();
    const QString general = ProgramFolderPath() + QStringLiteral("/general");
    LoadEngineTextsFile(general + QStringLiteral("/vz_francais.lng"));
    IsInit = 1;
    LCad.clear();
    vzPropPutStr(nullptr, vzapi::VZ_PROP_G_DIRCONFIG, VzText(general));
    if (panProp)
        QrnCreateProp(panProp);
}

void QrnCreateProp(QWidget* /*panProp*/) {}

void QrnDeleteProp() {}

int QrnCadIndex(HANDLE hDrw) {
    for (int i = 0; i < LCad.size(); ++i)
        if (LCad[i]->GethDrw() == hDrw)
            return i;
    return -1;
}

cCad* QrnCad(HANDLE hDrw) {
    const int index = QrnCadIndex(hDrw);
    return index < 0 ? nullptr : LCad[index];
}

cCad::cCad(QWidget* hPanel, int Mode) : Panel(hPanel) {
    hDrw = vzCreateDrawing();
    hWin = vzCreateWindow(static_cast<HWND>(hPanel), Mode);
    ModeRect = 0;
    vzPropPutBool(hWin, vzapi::VZ_PROP_WND_CURSOR, 0);
    vzPropPutBool(hWin, vzapi::VZ_PROP_WND_CROSSHAIR, 1);
    vzPropPutInt(hWin, vzapi::VZ_PROP_WND_MEASFONTH, 20);
    vzPropPutBool(nullptr, vzapi::VZ_PROP_G_TABINPUT, 1);
    vzPropPutBool(hWin, vzapi::VZ_PROP_WND_COORDS, 1);
    vzPropPutBool(hWin, vzapi::VZ_PROP_WND_BLOCKBPT, 1);
    vzPropPutBool(nullptr, vzapi::VZ_PROP_G_SEL_GRIPNUM, 1);
    vzPropPutBool(nullptr, vzapi::VZ_PROP_G_OSNAP_MARKER, 1);
    hProp = nullptr;
    LCad.append(this);
    New(QString());
    Resize();
}

cCad::~cCad() {
    vzDeleteProps(hProp);
    vzDeleteWindow(hWin);
    // The drawing was made for this object alone: it goes with it (at the program's end too).
    vzDeleteDrawing(hDrw);
    // This very object leaves the list: several cCad may show the same (or no) drawing.
    LCad.removeOne(this);
}

HANDLE cCad::GethModele() const { return vzPropGetHandle(hDrw, vzapi::VZ_PROP_DRW_BLOCK_MODEL); }

int cCad::New(const QString& Fic) {
    if (hProp != nullptr)
        vzWndSetProps(hWin, hProp);
    // The engine empties the drawing (or reads the template into it) and shows its model space in the view.
    return vzDrwNew(hDrw, VzText(Fic), hWin);
}

void cCad::Adopte(HANDLE hNew) {
    if (hNew == nullptr || hNew == hDrw)
        return;
    const HANDLE former = hDrw;
    hDrw = hNew;
    // The view shows the layout the drawing was saved on (its model space when none), as after a load, and
    // lets go of the former drawing's blocks before they are freed.
    HANDLE block = vzPropGetHandle(hDrw, vzapi::VZ_PROP_DRW_LAYOUT);
    if (block == nullptr)
        block = GethModele();
    vzWndSetBlock(hWin, block != nullptr ? block : hDrw);
    if (former != nullptr)
        vzDeleteDrawing(former);
}

void cCad::Resize() {
    if (hProp != nullptr && wProp != nullptr) {
        vzPropsResize(hProp, 0, 25, wProp->width(), wProp->height());
        vzPropsUpdate(hProp, 1);
    }
    if (Panel != nullptr) {
        try {
            if (ModeRect == 0)
                vzWndResize(hWin, 0, 0, Panel->width(), Panel->height());
            else
                vzWndResize(hWin, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
        } catch (const std::exception&) {
            // A failed resize leaves the view where it was; it is still redrawn.
        }
    }
    vzWndRedraw(hWin);
}

void cCad::Update() {
    if (hProp != nullptr)
        vzWndSetProps(hWin, hProp);
    Resize();
}

void cCad::CreateProp(QWidget* PanProp) {
    hProp = vzCreateProps(static_cast<HWND>(PanProp));
    wProp = PanProp;
    Update();
}

int cCad::GetPropVisible() const { return wProp != nullptr && !wProp->isHidden() ? 1 : 0; }

void cCad::SetPropVisible(int Value) {
    if (wProp != nullptr)
        wProp->setVisible(Value != 0);
}

void cCad::Rectangle(int Left, int Top, int Right, int Bottom) {
    Rect = CadRect{Left, Top, Right, Bottom};
    ModeRect = 1;
}

bool cCad::Redraw() { return vzWndRedraw(hWin) != 0; }

bool cCad::ZoomAll() { return vzWndExeCommand(hWin, kZoomExtentsCommand, 0) != 0; }

bool cCad::UnSelect() { return vzBlockUnselect(GethModele()) != 0; }

bool cCad::Regen(HANDLE hEnt) {
    if (hEnt == nullptr)
        return vzBlockUpdate(GethModele(), 1, nullptr) != 0;
    return vzBlockUpdate(GethModele(), 0, hEnt) != 0;
}

int QrnFonctionsVizenta(QComboBox* Ts, const QString& folder) {
    if (Ts == nullptr)
        return 1;
    Ts->clear();
    QFile header;
    if (!OuvreFichierRegulier(header, folder + QStringLiteral("/vizenta.h"))) {
        Ts->hide();
        return 1;
    }
    QTextStream in(&header);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.contains(QStringLiteral("VZ_CMD")))
            continue;
        // Fields split at blanks, a run of blanks counting as one separator; a missing field is empty.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString name = fields.size() > 1 ? fields[1] : QString();
        const int value = fields.size() > 2 ? fields[2].toInt() : 0;
        Ts->addItem(name, value);
    }
    return 0;
}
