#pragma once

// Tells English words and untranslated engine keys in the texts a user sees. A word is English when the
// system's American English word list (wamerican) has it and its French list (wfrench, compared without
// accents, as the program often writes capitals without them) does not; a few English words the French list
// also holds, and that no French screen shows, are English too. Words the program uses on purpose (product
// and format names, abbreviations, terms French users of drawing programs say as they are) are allowed.
// An engine key is an upper-case identifier with underscores ("DG_LAYERS"): a text the engine did not find
// in its language table.

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace french_check {

inline QString SansAccents(const QString& word) {
    QString out;
    for (const QChar c : word.normalized(QString::NormalizationForm_D))
        if (!c.isMark())
            out += c;
    return out.toLower();
}

inline QSet<QString> LitListe(const QString& file, bool sansAccents) {
    QSet<QString> words;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line))
        words.insert(sansAccents ? SansAccents(line.trimmed()) : line.trimmed().toLower());
    return words;
}

class Verificateur {
public:
    static const Verificateur& Instance() {
        static const Verificateur v;
        return v;
    }
    // Whether both word lists were found (tools/install-deps.sh installs them).
    bool Pret() const { return !anglais_.isEmpty() && !francais_.isEmpty(); }

    // The English words of text, and its engine keys, in order; empty when the text is French.
    QStringList Fautes(const QString& texte) const {
        QStringList faults;
        // Paths and file names are the user's (or the system's), not words of the program.
        static const QRegularExpression path(QStringLiteral("\\S*[/\\\\]\\S*|\\S+\\.[A-Za-z0-9]{2,4}\\b"));
        QString text = texte;
        text.replace(path, QStringLiteral(" "));
        static const QRegularExpression key(QStringLiteral("\\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\\b"));
        for (auto it = key.globalMatch(text); it.hasNext();)
            faults << QStringLiteral("clé ") + it.next().captured(0);
        static const QRegularExpression word(QStringLiteral("[\\p{L}]+"));
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured(0);
            if (w.size() < 2)
                continue;
            const QString lower = w.toLower();
            if (Permis().contains(lower))
                continue;
            if (AnglaisSeulement().contains(lower) ||
                (anglais_.contains(lower) && !francais_.contains(SansAccents(w))))
                faults << w;
        }
        return faults;
    }

private:
    Verificateur()
        : anglais_(LitListe(QStringLiteral("/usr/share/dict/american-english"), false)),
          francais_(LitListe(QStringLiteral("/usr/share/dict/french"), true)) {}

    // English words the French list also holds (borrowed or rare words) that a French screen never shows.
    static const QSet<QString>& AnglaisSeulement() {
        static const QSet<QString> words = {
            QStringLiteral("cancel"), QStringLiteral("open"),     QStringLiteral("look"),   QStringLiteral("close"),
            QStringLiteral("file"),   QStringLiteral("files"),    QStringLiteral("the"),    QStringLiteral("and"),
            QStringLiteral("show"),   QStringLiteral("select"),   QStringLiteral("ignore"), QStringLiteral("drive"),
            QStringLiteral("computer"), QStringLiteral("recent"), QStringLiteral("places"), QStringLiteral("list"),
            QStringLiteral("layer"),  QStringLiteral("layers"),   QStringLiteral("is"),     QStringLiteral("it")};
        return words;
    }
    // Words the program writes on purpose: product and format names, unit and field abbreviations, and the
    // drawing terms French users say as they are.
    static const QSet<QString>& Permis() {
        static const QSet<QString> words = {
            // product, format and standard names
            QStringLiteral("zorvix"), QStringLiteral("windows"), QStringLiteral("jpeg"), QStringLiteral("tiff"),
            QStringLiteral("html"), QStringLiteral("ascii"), QStringLiteral("ansi"), QStringLiteral("excel"),
            QStringLiteral("word"), QStringLiteral("adobe"), QStringLiteral("illustrator"), QStringLiteral("iso"),
            QStringLiteral("ledger"), QStringLiteral("internet"), QStringLiteral("web"), QStringLiteral("email"),
            QStringLiteral("mail"), QStringLiteral("pdf"), QStringLiteral("temp") /* the program's folder */, QStringLiteral("jp"), QStringLiteral("rom"),
            // words French uses as they are
            QStringLiteral("ok"), QStringLiteral("info"), QStringLiteral("bitmap"), QStringLiteral("raster"),
            QStringLiteral("spline"), QStringLiteral("splines"), QStringLiteral("scan"), QStringLiteral("calibration"),
            // abbreviations: dimension, number, point, megabyte, folder, maximum, shift key, identifier
            QStringLiteral("dim"), QStringLiteral("nb"), QStringLiteral("pt"), QStringLiteral("mo"), QStringLiteral("ko"),
            QStringLiteral("rep"), QStringLiteral("max"), QStringLiteral("maj"), QStringLiteral("id"),
            QStringLiteral("ms"), QStringLiteral("sat"),
            // the axes of the rotation angles
            QStringLiteral("ax"), QStringLiteral("ay"), QStringLiteral("az")};
        return words;
    }

    QSet<QString> anglais_;
    QSet<QString> francais_;
};

// The faults of every text, each as "where: text -> faults"; empty when all are French.
struct Texte {
    QString ou;
    QString texte;
};

inline QStringList FautesDe(const std::vector<Texte>& texts) {
    QStringList out;
    QSet<QString> seen;
    const Verificateur& v = Verificateur::Instance();
    for (const Texte& t : texts) {
        const QStringList f = v.Fautes(t.texte);
        if (!f.isEmpty() && !seen.contains(t.texte) && (seen.insert(t.texte), true))
            out << t.ou + QStringLiteral(": \"") + t.texte + QStringLiteral("\" -> ") + f.join(QStringLiteral(", "));
    }
    return out;
}

}  // namespace french_check
