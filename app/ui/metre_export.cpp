// The measurement grid written as plain text, CSV, Excel 2003 XML and RTF.

#include "ui/metre_export.h"


#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "base/tools.h"
#include "base/regular_files.h"
#include "ui/file_dialogs.h"

namespace metre_export_detail {

// Turns a measurement grid held as strings into the full text of one of four file formats and
// hands it over to be written. The extension of the file name decides the format: NomFichierMetre
// completes a name that has no recognised extension, FormatMetreExt maps the extension, and
// EcritMetre runs the matching writer. The writers take their column count from Colonnes, the
// widest of the header and the rows, so short lines are filled with empty cells and no cell is
// lost. Escaping differs by format: Champ for CSV, Xml for the spreadsheet, Rtf for the document.
// Nothing is kept between calls.
int Colonnes(const cTableMetre& t) {
    qsizetype n = t.Entetes.size();
    for (const QStringList& l : t.Lignes)
        n = std::max(n, l.size());
    return static_cast<int>(n);
}

// Decimals of a number text as the grid writes them ("-2.500" gives 3, "12" 0); -1 for any other text.
int Decimales(const QString& s) {
    // point stays at -1 until the first '.', so a second one reaches the last branch and the text
    // is refused: "1.2.3" gives -1, and so does "1-2".
    qsizetype point = -1;
    int chiffres = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'-' && i == 0)
            continue;
        if (c == u'.' && point < 0)
            point = i;
        else if (c >= u'0' && c <= u'9')
            ++chiffres;
        else
            return -1;
    }
    // An empty text, "-" and "." pass the loop but hold no digit.
    if (chiffres == 0)
        return -1;
    // "-2.500" has 6 characters and its point at index 2: 6 - 2 - 1 = 3. "12." gives 0.
    return point < 0 ? 0 : static_cast<int>(s.size() - point - 1);
}

QString Champ(const QString& s) {
    const bool quote = s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r') ||
                       (!s.isEmpty() && (s.front() == u' ' || s.back() == u' '));
    if (!quote)
        return s;
    QString q = s;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled as
    // well: a"b becomes "a""b".
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// A text as XML character data or attribute value; characters XML 1.0 cannot hold are left out.
QString Xml(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // Written as a reference, because a raw line break or tab inside an attribute value is
        // read back as a blank.
        case u'\n': out += QStringLiteral("&#10;"); break;
        // Dropped, so that CR LF leaves a single line break.
        case u'\r': break;
        case u'\t': out += QStringLiteral("&#9;"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            if (c.isSurrogate()) {
                // Only whole pairs are characters.
                if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                    out += c;
                    out += s[++i];
                }
                break;
            }
            out += c;
        }
    }
    return out;
}

// A text as RTF: 7-bit, special characters escaped, the others as \uN with '?' for readers without Unicode.
QString Rtf(const QString& s) {
    QString out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += u'\\' + QString(c);
        else if (u == u'\n')
            out += QStringLiteral("\\line ");
        else if (u == u'\r')
            continue;
        else if (u == u'\t')
            out += QStringLiteral("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u") + QString::number(static_cast<int16_t>(u)) + u'?';
    }
    return out;
}

bool Ecrit(const QString& path, const QByteArray& data) { return EcritFichierSur(path, data); }

}  // namespace metre_export_detail

FormatMetre FormatMetreExt(const QString& ext) {
    // The comparison ignores case but needs the point: ".csv" gives CSV, "csv" gives None.
    const QString e = ext.toUpper();
    if (e == QLatin1String(".TXT") || e == QLatin1String(".ASC"))
        return FormatMetre::Texte;
    if (e == QLatin1String(".CSV"))
        return FormatMetre::CSV;
    if (e == QLatin1String(".XLS"))
        return FormatMetre::Tableur;
    if (e == QLatin1String(".DOC"))
        return FormatMetre::Document;
    return FormatMetre::None;
}

QString NomFichierMetre(const QString& name, const QString& filter, int filterIndex) {
    // A recognised extension wins over the chosen type: "plan.csv" stays as it is with the text
    // type selected. An unknown one is kept and followed by the new one, "plan.v2" becoming
    // "plan.v2.txt".
    if (name.isEmpty() || FormatMetreExt(QrnFileExt(name)) != FormatMetre::None)
        return name;
    // The extension of the chosen type ("*.TXT" gives ".txt"); the first type when the index is wrong.
    QString ext = ExtensionDuType(filter, filterIndex);
    if (ext.isEmpty())
        ext = QStringLiteral(".txt");
    QString base = name;
    // "plan." gives "plan.txt", not "plan..txt".
    while (base.endsWith(u'.'))
        base.chop(1);
    return base + ext;
}

QString TexteMetre(const cTableMetre& t) {
    using namespace metre_export_detail;
    const int n = Colonnes(t);
    // A line break inside a cell would break the columns: it is shown as a blank.
    auto cellule = [](QString s) {
        // The pair goes first, so that CR LF becomes one blank and not two.
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(u'\n', u' ');
        s.replace(u'\r', u' ');
        s.replace(u'\t', u' ');
        return s;
    };
    // Widths are measured on the text after cellule, the same form that is written below;
    // measuring the raw text would count both characters of a CR LF.
    std::vector<qsizetype> largeurs(size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        largeurs[size_t(c)] = cellule(t.Entetes.value(c)).size();
        for (int l = 0; l < t.Lignes.size(); ++l)
            largeurs[size_t(c)] = std::max(largeurs[size_t(c)], cellule(t.Cellule(l, c)).size());
    }
    // cell is a function from column number to text, which lets the header and the rows share one
    // layout.
    auto ligne = [&](auto cell) {
        QString s;
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                s += QStringLiteral("  ");
            const QString v = cellule(cell(c));
            s += t.EstNombre(c) ? v.rightJustified(largeurs[size_t(c)], u' ')
                                : v.leftJustified(largeurs[size_t(c)], u' ');
        }
        // Removes the padding after the last visible text; a row of empty cells becomes an empty
        // line.
        while (s.endsWith(u' '))
            s.chop(1);
        return s + u'\n';
    };
    QString out = ligne([&](int c) { return t.Entetes.value(c); });
    for (int l = 0; l < t.Lignes.size(); ++l)
        out += ligne([&](int c) { return t.Cellule(l, c); });
    return out;
}

QString CSVMetre(const cTableMetre& t) {
    using metre_export_detail::Champ;
    const int n = metre_export_detail::Colonnes(t);
    // A record has n fields even when its row is short: a row holding only A in a three-column
    // grid gives A;; and its line end.
    auto ligne = [n](auto cell) {
        QString s;
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                s += u';';
            s += Champ(cell(c));
        }
        return s + QStringLiteral("\r\n");
    };
    QString out = ligne([&](int c) { return t.Entetes.value(c); });
    for (int l = 0; l < t.Lignes.size(); ++l)
        out += ligne([&](int c) { return t.Cellule(l, c); });
    return out;
}

QString TableurMetre(const cTableMetre& t) {
    using namespace metre_export_detail;
    const int n = Colonnes(t);
    // Styles stand before the cells that name them, so the decimal counts are gathered in a first
    // pass. The set keeps each count once: 2.500 and 0.125 share style n3.
    std::set<int> decimales;
    for (int l = 0; l < t.Lignes.size(); ++l)
        for (int c = 0; c < n; ++c)
            if (t.EstNombre(c) && Decimales(t.Cellule(l, c)) >= 0)
                decimales.insert(Decimales(t.Cellule(l, c)));
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        " <Styles>\n"
        "  <Style ss:ID=\"Default\" ss:Name=\"Normal\"><Font ss:FontName=\"Tahoma\" ss:Size=\"8\"/></Style>\n"
        "  <Style ss:ID=\"h\"><Font ss:FontName=\"Tahoma\" ss:Size=\"8\" ss:Bold=\"1\"/></Style>\n");
    // Style n0 gets the format 0 and n3 gets 0.000, which keeps the decimals visible as in the
    // grid.
    for (int d : decimales)
        out += QStringLiteral("  <Style ss:ID=\"n%1\"><NumberFormat ss:Format=\"%2\"/></Style>\n")
                   .arg(d)
                   .arg(d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0'));
    const QString titre = t.Titre.isEmpty() ? QStringLiteral("Feuille1") : t.Titre;
    out += QStringLiteral(" </Styles>\n <Worksheet ss:Name=\"") + Xml(titre) + QStringLiteral("\">\n  <Table>\n");
    out += QStringLiteral("   <Row>");
    for (int c = 0; c < n; ++c)
        out += QStringLiteral("<Cell ss:StyleID=\"h\"><Data ss:Type=\"String\">") + Xml(t.Entetes.value(c)) +
               QStringLiteral("</Data></Cell>");
    out += QStringLiteral("</Row>\n");
    for (int l = 0; l < t.Lignes.size(); ++l) {
        out += QStringLiteral("   <Row>");
        for (int c = 0; c < n; ++c) {
            const QString v = t.Cellule(l, c);
            // This must stay the same test as in the first pass, or a cell could name a style that
            // was not declared. A text that is no number gets -1 and becomes a String cell, even
            // in a number column.
            const int d = t.EstNombre(c) ? Decimales(v) : -1;
            // An empty cell is still written, since the cells after it would otherwise move left.
            // Numbers need no Xml call: Decimales lets through digits, '-' and '.' alone.
            if (v.isEmpty())
                out += QStringLiteral("<Cell/>");
            else if (d >= 0)
                out += QStringLiteral("<Cell ss:StyleID=\"n%1\"><Data ss:Type=\"Number\">").arg(d) + v +
                       QStringLiteral("</Data></Cell>");
            else
                out += QStringLiteral("<Cell><Data ss:Type=\"String\">") + Xml(v) + QStringLiteral("</Data></Cell>");
        }
        out += QStringLiteral("</Row>\n");
    }
    out += QStringLiteral("  </Table>\n </Worksheet>\n</Workbook>\n");
    return out;
}

QString DocumentMetre(const cTableMetre& t) {
    using metre_export_detail::Rtf;
    const int n = metre_export_detail::Colonnes(t);
    // A4 landscape, 1.5 cm margins; the columns share the width, text columns twice as wide as numbers.
    const int largeurPage = 16838 - 2 * 850;
    // A number column counts 2 parts and a text column 3. With four number and six text columns
    // there are 26 parts, so the widths are 15138 * 2 / 26 = 1164 and 15138 * 3 / 26 = 1746.
    int parts = 0;
    for (int c = 0; c < n; ++c)
        parts += t.EstNombre(c) ? 2 : 3;
    QString def = QStringLiteral("\\trowd\\trgaph60\\trleft0");
    int x = 0;
    for (int c = 0; c < n; ++c) {
        // \cellx takes the right edge of a cell, not its width, hence the running sum. Each
        // division rounds down (the ten widths above add up to 15132), so the last edge is set to
        // the full width.
        x += parts > 0 ? largeurPage * (t.EstNombre(c) ? 2 : 3) / parts : 0;
        def += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                              "\\clbrdrr\\brdrs\\brdrw10\\cellx") +
               QString::number(c + 1 == n ? largeurPage : x);
    }
    def += u'\n';
    QString out = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Tahoma;}}\n"
        "\\paperw16838\\paperh11906\\margl850\\margr850\\margt850\\margb850\\landscape\\f0\\fs16\n");
    if (!t.Titre.isEmpty())
        out += QStringLiteral("\\pard\\b\\fs24 ") + Rtf(t.Titre) + QStringLiteral("\\b0\\fs16\\par\n");
    auto ligne = [&](auto cell, bool gras) {
        // RTF has no layout for a whole table: each row repeats the cell definitions.
        QString s = def;
        // \pard clears the alignment left by the previous cell but not the bold, which needs its
        // own \b0. Header cells stay left-aligned, over numbers too.
        for (int c = 0; c < n; ++c)
            s += QStringLiteral("\\pard\\intbl") + (t.EstNombre(c) && !gras ? QStringLiteral("\\qr") : QString()) +
                 (gras ? QStringLiteral("\\b ") : QStringLiteral(" ")) + Rtf(cell(c)) +
                 (gras ? QStringLiteral("\\b0") : QString()) + QStringLiteral("\\cell\n");
        return s + QStringLiteral("\\row\n");
    };
    out += ligne([&](int c) { return t.Entetes.value(c); }, true);
    for (int l = 0; l < t.Lignes.size(); ++l)
        out += ligne([&](int c) { return t.Cellule(l, c); }, false);
    out += QStringLiteral("\\pard\\par\n}\n");
    return out;
}

bool EcritMetre(const cTableMetre& table, const QString& path, FormatMetre format) {
    QString text;
    // None returns before anything is written, so a file already at path is not touched.
    switch (format) {
    case FormatMetre::Texte: text = TexteMetre(table); break;
    case FormatMetre::CSV: text = CSVMetre(table); break;
    case FormatMetre::Tableur: text = TableurMetre(table); break;
    case FormatMetre::Document: text = DocumentMetre(table); break;
    case FormatMetre::None: return false;
    }
    // The XML declaration announces UTF-8, so this encoding and that line must agree.
    return metre_export_detail::Ecrit(path, text.toUtf8());
}
