// The report builder's template, document and file operations.

#include "ui/html_report.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <string_view>
#include <utility>

#include "ui/navigateur.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "base/regular_files.h"

namespace {

// Builds an HTML page from a template and hands it to the system. Template lines stay in SlProto;
// the Copie methods append some or all of them to Sl, and the Remplace methods fill markers in Sl
// alone, so a section can be copied again and again. A replacement reaches every occurrence in Sl,
// so the fields of a repeated section must be filled before its next copy is appended. Sauve then
// writes Sl, and Apercu or Imprime passes the same report path to the process-wide handler kept
// here, or to the browser when that handler is empty.
HtmlShellHandler& ShellHandler() {
    static HtmlShellHandler handler;
    return handler;
}

void RemetShell(const QString& verb, const QString& file) {
    if (ShellHandler()) {
        ShellHandler()(verb, file);
        return;
    }
    // The desktop shows the page in the browser; printing is the browser's own business there too.
    (void)verb;
    MontrePage(file);
}

bool LigneContient(const QString& line, const QString& marker) { return line.contains(marker, Qt::CaseSensitive); }

}  // namespace

QString NomFichierSeul(const QString& path) {
    // Without a separator both searches give -1, so the cut falls at 0 and the whole text is kept;
    // a path ending in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// The previous handler comes back to the caller, who can install it again afterwards.
HtmlShellHandler SetHtmlShellHandler(HtmlShellHandler handler) { return std::exchange(ShellHandler(), std::move(handler)); }

QString HtmlEchappe(const QString& s) {
    QString out;
    out.reserve(s.size() + s.size() / 8);
    // One pass over the source: an "&" written as part of a reference is never escaped a second
    // time.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

// Must run after HtmlEchappe, which would turn the "&" of these references into "&amp;". Letters
// outside the list, capitals among them, pass unchanged and rely on the page being written as
// UTF-8.
QString HtmlAccent(const QString& s) {
    // Each reference ends with its semicolon: without it a digit after the letter would join the number
    // ("é1" would read as the character 2331).
    static constexpr char16_t kLettres[] = u"àâäèéêëîïôöùûüç°";
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        bool found = false;
        // The view is built from a pointer, so it stops before the array's closing null, which
        // would otherwise count as a letter.
        for (const char16_t l : std::u16string_view(kLettres)) {
            if (c.unicode() == l) {
                out += QStringLiteral("&#") + QString::number(int(l)) + u';';
                found = true;
                break;
            }
        }
        if (!found)
            out += c;
    }
    return out;
}

// ---- cHTML ----

cHTML::cHTML() : Rep(MesTemp) {}

cHTML::cHTML(const QString& FicProto, const QString& Repert, const QString& FicOut) {
    (void)FicOut;
    Rep = Repert;
    // The length test keeps a lone "/" whole, since chopping it would leave an empty folder name.
    if (Rep.size() > 1 && (Rep.endsWith(u'/') || Rep.endsWith(u'\\')))
        Rep.chop(1);
    if (!QFileInfo(Rep).isDir() && !QDir().mkdir(Rep)) {
        Info(QStringLiteral("Impossible de créer le répertoire ") + Rep, QString());
        return;
    }
    if (!FicProto.isEmpty() && QFileInfo(FicProto).isFile())
        HProto = FicProto;
    if (!HProto.isEmpty())
        ChargeLignes(HProto, SlProto);
}

void cHTML::CopieTout() { Sl = SlProto; }

int cHTML::CopieSection(const QString& Section) {
    const QString debut = u'<' + Section + u'>';
    const QString fin = QStringLiteral("</") + Section + u'>';
    bool copie = false;
    for (const QString& line : std::as_const(SlProto)) {
        if (!copie && LigneContient(line, debut))
            copie = true;
        if (copie)
            Sl.append(line);
        // Tested after the append, so the closing line is copied too and a section held on a
        // single line works. With no closing marker the copy runs to the end of the template.
        if (LigneContient(line, fin))
            break;
    }
    return copie ? 1 : 0;
}

int cHTML::CopieDebut(const QString& Fin) {
    const QString marque = u'<' + Fin + u'>';
    for (const QString& line : std::as_const(SlProto)) {
        if (LigneContient(line, marque))
            return 1;
        Sl.append(line);
    }
    return 0;
}

int cHTML::CopieFin(const QString& Debut) {
    const QString marque = QStringLiteral("</") + Debut + u'>';
    qsizetype i = 0;
    while (i < SlProto.size() && !LigneContient(SlProto.at(i), marque))
        ++i;
    // The first step skips the marker line itself; when no marker was found, i is already at the
    // end and nothing is appended.
    for (++i; i < SlProto.size(); ++i)
        Sl.append(SlProto.at(i));
    return 0;
}

int cHTML::RemplaceAtt(const QString& Flag, const QString& Texte) {
    if (Flag.isEmpty())
        return 0;
    const QString value = HtmlAccent(Texte);
    // The document is worked line by line (a search text holds no line break); the position counts in the
    // whole text, each line followed by CR LF.
    int position = 0;
    qsizetype offset = 0;
    bool coupure = false;
    for (QString& line : Sl) {
        const qsizetype at = line.indexOf(Flag, 0, Qt::CaseSensitive);
        if (at >= 0) {
            // With the lines "ab" and "x{N}", the first adds 2 + 2 to offset and the marker sits
            // at index 1 of the second, so position is 4 + 1 + 1 = 6. The offset stops growing
            // once position is set, so the changed line lengths do not matter.
            if (position == 0)
                position = int(offset + at + 1);
            line = QrnRemplace(line, Flag, value);
            coupure = true;
        }
        if (position == 0)
            offset += line.size() + 2;
    }
    // A value that holds line breaks makes new lines, as the whole text would.
    if (coupure && (value.contains(u'\r') || value.contains(u'\n')))
        Sl = LignesTexte(TexteLignes(Sl));
    return position;
}

int cHTML::RemplaceTexte(const QString& Flag, const QString& Texte) {
    // Escaping comes first so that the <BR> tags added next stay markup: "A<B", a line break and
    // "C" give "A&lt;B<BR>C".
    return RemplaceAtt(u'{' + Flag + u'}', ReplaceRC(HtmlEchappe(Texte)));
}

int cHTML::RemplaceImage(const QString& Flag, const QString& Fic) {
    // The bare name: the report's pictures lie beside it.
    return RemplaceAtt(u'{' + Flag + u'}', HtmlEchappe(NomFichierSeul(Fic)));
}

QString cHTML::ReplaceRC(const QString& s) {
    if (s.isEmpty())
        return {};
    return LignesTexte(s).join(QStringLiteral("<BR>"));
}

int cHTML::ListeChamps(const QString& Fic, QStringList& Liste) {
    QStringList lines;
    if (!QFileInfo(Fic).isFile() || !ChargeLignes(Fic, lines)) {
        Info(QStringLiteral("Fichier ") + Fic + QStringLiteral(" inconnu !"), QString());
        return 0;
    }
    for (const QString& line : std::as_const(lines)) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = line.indexOf(u'{', from);
            if (open < 0)
                break;
            qsizetype close = line.indexOf(u'}', open + 1);
            // An unclosed brace takes the rest of its line as the name: "{A} x {B" lists A and B.
            if (close < 0)
                close = line.size();
            const QString name = line.mid(open + 1, close - open - 1);
            if (!name.isEmpty())
                Liste.append(name);
            from = close + 1;
        }
    }
    // Counts the names the list held on entry as well, and a field met twice is listed twice.
    return int(Liste.size());
}

int cHTML::Lire(const QString& Fic) {
    QStringList lines;
    if (!QFileInfo(Fic).isFile() || !ChargeLignes(Fic, lines))
        return 0;
    // Set only after a successful read into a local list, so a failed read leaves the current
    // document and its name as they were.
    Fichier = Fic;
    Sl = lines;
    return 1;
}

QString cHTML::FichierRapport(const QString& Fic) const {
    // Sauve, Apercu and Imprime all build their path here, so the same Fic leads to the same page:
    // with Rep "/tmp/r", "C:\plans\p1.txt" gives "/tmp/r/p1.HTML".
    return Rep + u'/' + QrnChangeExt(NomFichierSeul(Fic), QStringLiteral(".HTML"));
}

int cHTML::Sauve(const QString& Fic, int Remplace) {
    const QString fichier = FichierRapport(Fic);
    // The question is asked only when the file exists and Remplace is 0; any answer other than 1
    // leaves the old page in place.
    if (QFileInfo::exists(fichier) && Remplace == 0 &&
        OuiNon(QStringLiteral("Le fichier ") + fichier + QStringLiteral(" existe déjà, on remplace")) != 1)
        return 1;
    // Written beside the old page and renamed over it: a failed write keeps the old page whole.
    if (EcritFichierSur(fichier, TexteLignes(Sl).toUtf8()))
        return 0;
    Info(QStringLiteral("Impossible d'écrire le fichier ") + fichier, QString());
    return 1;
}

void cHTML::Apercu(const QString& Fic) { RemetShell(QStringLiteral("open"), FichierRapport(Fic)); }

void cHTML::Imprime(const QString& Fic) { RemetShell(QStringLiteral("print"), FichierRapport(Fic)); }
