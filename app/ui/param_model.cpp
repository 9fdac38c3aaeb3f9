// The parameter tables: files, cells and the values the document reads.

#include "ui/param_model.h"

#include <QFileInfo>

#include "rectify/zorv.h"
#include "ui/param_files.h"
#include "base/tools.h"

namespace {

const QString kTab = QStringLiteral("\t");

bool Existe(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

QString MessageManqueProto(const QString& path) {
    return QStringLiteral("Manque fichier de paramétrage ") + path + QStringLiteral(" !");
}

QString MessageEcritureImpossible(const QString& path) {
    return QStringLiteral("Ecriture de ") + path + QStringLiteral(" impossible");
}

QString cTableParam::FichierProto() const { return QrnChangeExt(Fichier, QStringLiteral(".QRN")); }

// With no folder set the bare name is returned, so the file is looked for in the current working
// directory.
QString cTableParam::FichierProtoGeneral() const {
    return Dossier.isEmpty() ? QStringLiteral("zorvparam.qrn") : Dossier + QStringLiteral("/zorvparam.qrn");
}

QString cTableParam::ChargeProto(QString* Manque) {
    QString path = FichierProto();
    if (!Existe(path))
        path = FichierProtoGeneral();
    QStringList lines;
    // A file without any line gives no column count: it is refused like a missing one.
    if (!Existe(path) || !LitLignesTable(path, lines) || lines.isEmpty()) {
        // path is the parameter file's own prototype when that file exists but gives no line;
        // otherwise it is the general one, the last tried.
        if (Manque)
            *Manque = path;
        return QStringLiteral("** ERREUR PARAM ***");
    }
    // The first line alone fixes the column count: fields are numbered from 1 and counting stops
    // at the first empty title. "Paramètre TAB Défaut TAB Mode TAB" gives 3. An empty title in the
    // middle would therefore cut off that column and those after it, in all rows.
    int cols = 0;
    while (!STR(lines.first(), cols + 1, kTab).isEmpty())
        ++cols;
    // Cleared only now that the file has been read, so the failure return above leaves the
    // previous table in place.
    Proto.clear();
    // Each row is brought to exactly cols cells: missing fields become empty cells and extra ones
    // are dropped, which lets ColCount look at the first row alone.
    for (const QString& line : lines) {
        QStringList row;
        for (int i = 0; i < cols; ++i)
            row << STR(line, i + 1, kTab);
        Proto << row;
    }
    return QStringLiteral("Proto ") + path + QStringLiteral("chargé");
}

QString cTableParam::SauveProto() const {
    // The target is the parameter file's own prototype even if the table came from the general
    // folder. From then on ChargeProto finds this copy first and no longer falls back.
    const QString path = FichierProto();
    QStringList lines;
    for (const QStringList& row : Proto) {
        QString line;
        for (const QString& cell : row)
            line += cell + kTab;
        lines << line;
    }
    if (!EcritLignesTable(path, lines))
        return MessageEcritureImpossible(path);
    return QStringLiteral("Proto ") + path + QStringLiteral(" sauvegardé");
}

// Load the prototype first: without a values file the defaults are copied from Proto as it stands.
// A values file that exists but is empty is not replaced by defaults; it leaves Saisie empty, and
// GetParam then answers empty for every row.
QString cTableParam::ChargeParam() {
    QStringList lines;
    if (!Existe(Fichier) || !LitLignesTable(Fichier, lines)) {
        ChargeTableSaisie();
        return QStringLiteral("Table par défaut chargée");
    }
    Saisie.clear();
    for (const QString& line : lines)
        Saisie << QStringList{STR(line, 1, kTab), STR(line, 2, kTab)};
    return QStringLiteral("TableSaisie Chargée");
}

QString cTableParam::SauveParam() const {
    QStringList lines;
    // The number of lines follows Saisie but the captions come from Proto, so a caption changed
    // through SetValeur is not saved. A values row beyond the prototype is written with an empty
    // caption, because Cellule answers empty there.
    for (int i = 0; i < Saisie.size(); ++i)
        lines << Cellule(0, i) + kTab + Valeur(1, i) + kTab;
    if (!EcritLignesTable(Fichier, lines))
        return MessageEcritureImpossible(Fichier);
    return QStringLiteral("Table Saisie sauvegardée");
}

void cTableParam::ChargeTableSaisie() {
    Saisie.clear();
    for (int r = 0; r < Proto.size(); ++r)
        Saisie << QStringList{Cellule(0, r), Cellule(1, r)};
}

QString cTableParam::Cellule(int col, int row) const {
    // The row is tested before the column because Proto[row] is indexed to get its length;
    // swapping the tests would index outside the list.
    if (row < 0 || row >= Proto.size() || col < 0 || col >= Proto[row].size())
        return {};
    return Proto[row][col];
}

void cTableParam::SetCellule(int col, int row, const QString& text) {
    if (row >= 0 && row < Proto.size() && col >= 0 && col < Proto[row].size())
        Proto[row][col] = text;
}

QString cTableParam::Valeur(int col, int row) const {
    if (row < 0 || row >= Saisie.size() || col < 0 || col >= Saisie[row].size())
        return {};
    return Saisie[row][col];
}

void cTableParam::SetValeur(int col, int row, const QString& text) {
    if (row >= 0 && row < Saisie.size() && col >= 0 && col < Saisie[row].size())
        Saisie[row][col] = text;
}

// The title row reads as mode 0 (no entry), since "Mode" is not a number; an empty cell gives 0 as
// well.
int cTableParam::GetMode(int row) const { return StrToIntDef(Cellule(2, row), 0); }
int cTableParam::GetcbType(int row) const { return StrToIntDef(Cellule(3, row), 0); }

QString cTableParam::GetParam(int n) const {
    // Row 0 holds the titles and is never a parameter. With the 13 standard rows, n from 1 to 12
    // is answered. An empty table makes the bound -1, so every n is refused.
    if (n <= 0 || n > Saisie.size() - 1)
        return {};
    return Valeur(1, n);
}

// The new row takes the current column count to keep the table rectangular; an empty table gets a
// row of one cell, which then sets the column count to 1.
void cTableParam::AjouteLigne() { Proto << QStringList(QList<QString>(std::max(ColCount(), 1))); }

// In the standard prototype the "Liste" column of the pick-list rows holds this number: "Epaisseur
// cadre" has 3 there, hence the choices 1 to 9.
QStringList cTableParam::Liste(int n) {
    static const char16_t* const kListes[4] = {u"0|0.0|0.00|0.000|0.0000|0.0000|", u"Oui|Non", u"Vrai|Faux",
                                               u"1|2|3|4|5|6|7|8|9|"};
    QStringList out;
    if (n < 0 || n > 3)
        return out;
    // The list ends at its first empty item.
    for (const QString& item : QString::fromUtf16(kListes[n]).split(u'|')) {
        if (item.isEmpty())
            break;
        out << item;
    }
    return out;
}

// Values are found by row number, not by caption, so the prototype's row order must not change.
// Row 4 is the blank separator, hence the jump from 3 to 5. The three number pictures have no
// fallback: an empty cell is passed on as an empty string.
void ZorvParametres(cZorv& z, const cTableParam& t) {
    z.FormatDist = t.GetParam(1);
    z.FormatAngle = t.GetParam(2);
    z.FormatSurf = t.GetParam(3);
    z.CoulCadre = StrToIntDef(t.GetParam(5), 0);
    z.CoulDist = StrToIntDef(t.GetParam(6), 0);
    z.EpCadre = StrToIntDef(t.GetParam(7), 3);
    z.EpDist = StrToIntDef(t.GetParam(8), 3);
}

// ZorvParametres reads rows 1 to 8 by position, so a new parameter belongs at the end. The helper
// gives each row six cells, the sixth empty unless passed, to match the six titles.
QList<QStringList> ProtoStandard() {
    auto row = [](const char16_t* a, const char16_t* b, const char16_t* c, const char16_t* d, const char16_t* e,
                  const char16_t* f = u"") {
        return QStringList{QString::fromUtf16(a), QString::fromUtf16(b), QString::fromUtf16(c),
                           QString::fromUtf16(d), QString::fromUtf16(e), QString::fromUtf16(f)};
    };
    return {row(u"Paramètre", u"Défaut", u"Mode", u"Liste", u"Filtre", u"Index"),
            row(u"Décimales Distances", u"0.000", u"1", u"0", u""),
            row(u"Décimales Angles", u"0.0000", u"1", u"0", u""),
            row(u"Décimales Surfaces", u"0.00", u"1", u"0", u""),
            row(u" ", u"", u"0", u"", u""),
            row(u"Couleur cadre", u"0.00", u"3", u"0", u""),
            row(u"Couleur Dist", u"0.00", u"3", u"0", u""),
            row(u"Epaisseur cadre", u"3", u"1", u"3", u""),
            row(u"Epaisseur Dist", u"3", u"1", u"3", u""),
            row(u"Ok", u"Vrai", u"1", u"1", u""),
            row(u"Ok", u"Oui", u"1", u"2", u""),
            row(u"Fichier", u"", u"3", u"1", u"Fichiers texte|*.TXT", u"1"),
            row(u"Image", u"", u"3", u"2", u"")};
}

bool EcritProtoStandard(const QString& Dossier) {
    cTableParam t;
    t.Dossier = Dossier;
    const QString path = t.FichierProtoGeneral();
    // An existing file is never overwritten, so a prototype the user has changed survives later
    // calls.
    if (Existe(path))
        return true;
    QStringList lines;
    // The TAB added after the join ends the last cell too, the same form as SauveProto writes.
    for (const QStringList& row : ProtoStandard())
        lines << row.join(kTab) + kTab;
    return EcritLignesTable(path, lines);
}
