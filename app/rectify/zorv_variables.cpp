// The variable record: the document's own variables written as one line of text into the description of
// each saved drawing, so that a drawing file carries its calibration with it.
//
// The record is 31 fields, each followed by "|": the tag ("ZORVIX_SOURCE" for the source frame, otherwise
// "ZORVIX_DEST"), Mode, ModeAxe, the frame's type, Coef, DistR[0..4], the eight folder texts, the file
// name of the parameter table, AX, AY, AZ, Echelle and the four typed points x, y. Texts are written
// unchanged; integers in decimal, reals in the general form of FloatToStrGeneral.
//
// The record has no escape: a "|" inside a text would shift every later field when the record is read
// back. The writer therefore refuses a record whose texts hold one (the folder dialog refuses the
// character as it is typed); records written before are read as they always were.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace zorv_variables {

using namespace vzapi;

const QString kSep = QString(kSepVariables);

// The engine keeps at most this many characters of a drawing's description.
constexpr qsizetype kMaxRecord = 7999;

// Cuts the texts, the longest first, until they hold at most budget characters together; a cut never
// leaves the first half of a surrogate pair at the end of a text.
void FitTexts(std::array<QString, 9>& texts, qsizetype budget) {
    qsizetype total = 0;
    for (const QString& t : texts)
        total += t.size();
    if (total <= budget)
        return;
    // The largest common length cap that fits: every text longer than it is cut to it.
    qsizetype lo = 0, hi = 0;
    for (const QString& t : texts)
        hi = std::max(hi, t.size());
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        qsizetype sum = 0;
        for (const QString& t : texts)
            sum += std::min(t.size(), mid);
        if (sum <= budget)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (QString& t : texts) {
        if (t.size() <= lo)
            continue;
        qsizetype keep = lo;
        if (keep > 0 && t.at(keep - 1).isHighSurrogate())
            --keep;
        t.truncate(keep);
    }
}

}  // namespace zorv_variables

QString cZorv::ChampAvecSeparateur() const {
    struct Champ {
        const QString& texte;
        const char16_t* nom;
    };
    // In record order, named as the folder dialog labels them.
    const Champ champs[] = {
        {NoDossier, u"No Dossier"}, {Dossier, u"Dossier"}, {Societe, u"Société"}, {Adresse, u"Adresse"},
        {CPVille, u"CP - VILLE"},   {Tel, u"Tél"},         {Mail, u"E-Mail"},     {Logo, u"Logo"},
    };
    for (const Champ& c : champs)
        if (c.texte.contains(kSepVariables))
            return QString::fromUtf16(c.nom);
    if (QrnFileName(FichierParam).contains(kSepVariables))
        return QStringLiteral("Fichier de paramètres");
    return QString();
}

QString cZorv::RefusVariables() const {
    const QString champ = ChampAvecSeparateur();
    if (champ.isEmpty())
        return QString();
    return QStringLiteral("Sauvegarde impossible : le caractère « | » n'est pas admis dans « ") + champ +
           QStringLiteral(" ».\nRetirez-le, puis enregistrez à nouveau.");
}

QString cZorv::SauveVariables(cFrameCalage* Frame) {
    using namespace zorv_variables;
    if (!Frame)
        return QString();
    // A text holding the separator would shift the fields after it: no record rather than a wrong one.
    if (!ChampAvecSeparateur().isEmpty())
        return QString();

    const QString head = QString(Frame->Type == kFrameSource ? QStringLiteral("ZORVIX_SOURCE") : QStringLiteral("ZORVIX_DEST")) +
                         kSep + QString::number(Mode) + kSep + QString::number(ModeAxe) + kSep +
                         QString::number(Frame->Type) + kSep + FloatToStrGeneral(Coef) + kSep;
    QString reals1;
    for (int i = 0; i < 5; ++i)
        reals1 += FloatToStrGeneral(DistR[i]) + kSep;
    QString reals2;
    for (double v : {AX, AY, AZ, Echelle})
        reals2 += FloatToStrGeneral(v) + kSep;
    for (const gPoint& pt : P4P)
        reals2 += FloatToStrGeneral(pt.x) + kSep + FloatToStrGeneral(pt.y) + kSep;

    std::array<QString, 9> texts = {NoDossier, Dossier, Societe, Adresse, CPVille, Tel, Mail, Logo,
                                    QrnFileName(FichierParam)};
    // The engine cuts a longer description, which would lose the numbers at the record's end: the texts
    // give up their tails instead.
    const qsizetype fixed = head.size() + reals1.size() + reals2.size() + static_cast<qsizetype>(texts.size());
    FitTexts(texts, std::max<qsizetype>(0, kMaxRecord - fixed));

    QString record = head + reals1;
    for (const QString& t : texts)
        record += t + kSep;
    record += reals2;

    if (Frame->hDrw)
        vzPropPutStr(Frame->hDrw, VZ_PROP_DRW_DESCR, reinterpret_cast<const char16_t*>(record.utf16()));
    return record;
}

void cZorv::ChargeVariablesSource(const QString& s) {
    using namespace zorv_variables;
    auto field = [&](int n) { return STR(s, n, kSep); };
    auto real = [&](int n, double def) { return StrToDouble(field(n), def); };

    Mode = StrToIntDef(field(2), 0);
    ModeAxe = StrToIntDef(field(3), 0);
    // Field 4 (the saved frame's type) is not applied: each frame keeps the type it was made with.
    Coef = real(5, 0);
    for (int i = 0; i < 5; ++i)
        DistR[i] = real(6 + i, 0);
    Dist = DistR[0];
    QString* texts[] = {&NoDossier, &Dossier, &Societe, &Adresse, &CPVille, &Tel, &Mail, &Logo, &FichierParam};
    for (int i = 0; i < 9; ++i)
        *texts[i] = field(11 + i);
    AX = real(20, 0);
    AY = real(21, 0);
    AZ = real(22, 0);
    Echelle = real(23, 1);
    for (int i = 0; i < 4; ++i) {
        P4P[i].x = real(24 + 2 * i, 0);
        P4P[i].y = real(25 + 2 * i, 0);
    }
    if (Dialogues.FichierParametres && !FichierParam.isEmpty())
        Dialogues.FichierParametres(FichierParam);
}

QString LitVariablesFichier(const QString& fileName) {
    using namespace vzapi;
    if (fileName.isEmpty())
        return QString();
    QString record;
    if (vzGetDrwXData(reinterpret_cast<const char16_t*>(fileName.utf16()))) {
        // The engine's shared text: copied before any other engine text call replaces it.
        if (const char16_t* p = vzPropGetStr(nullptr, VZ_PROP_DRW_DESCR))
            record = QString::fromUtf16(p);
    }
    vzGetDrwXData(nullptr);  // frees what the engine kept of the file
    return record;
}
