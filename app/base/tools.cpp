#include "base/tools.h"
#include "base/regular_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

namespace tools_detail {

constexpr QChar kBlank = u' ';
constexpr QChar kDelimiter = u'/';

bool IsBlankOrControl(QChar c) { return c.unicode() <= 32; }

// The first whole character of t (two code units for a character outside the basic plane).
QString FirstCharacter(const QString& t) {
    if (t.isEmpty())
        return {};
    if (t.size() >= 2 && t.at(0).isHighSurrogate() && t.at(1).isLowSurrogate())
        return t.left(2);
    return t.left(1);
}

// Position (0-based) of the start of the last name component.
qsizetype NameStart(const QString& path) { return path.lastIndexOf(kDelimiter) + 1; }

// Position (0-based) of the extension's point in the last name component, -1 when there is none.
qsizetype ExtensionPoint(const QString& path) {
    const qsizetype point = path.lastIndexOf(u'.');
    return point >= NameStart(path) ? point : -1;
}

MessageBoxHandler& InstalledHandler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace tools_detail

QString STR(const QString& s1, int Index, const QString& S) {
    if (S.isEmpty())
        return Index == 1 ? s1 : QString();
    const QChar sep = S.at(0);
    const qsizetype n = s1.size();
    int field = 1;
    qsizetype start = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s1.at(i) != sep) {
            ++length;
            continue;
        }
        if (field == Index)
            break;
        if (sep == tools_detail::kBlank) {
            while (i + 1 < n && s1.at(i + 1) == tools_detail::kBlank)
                ++i;
        }
        start = i + 1;
        ++field;
        length = 0;
    }
    return field == Index ? s1.mid(start, length) : QString();
}

QString STRReste(const QString& s1, int Indice, const QString& S) {
    if (s1.isEmpty())
        return {};
    QString work = s1;
    if (S == QStringLiteral(" ")) {
        qsizetype first = 0;
        qsizetype last = work.size();
        while (first < last && tools_detail::IsBlankOrControl(work.at(first)))
            ++first;
        while (last > first && tools_detail::IsBlankOrControl(work.at(last - 1)))
            --last;
        work = work.mid(first, last - first);
    }
    if (Indice == 1)
        return work;
    if (S.isEmpty())
        return {};
    const QChar sep = S.at(0);
    int field = 1;
    for (qsizetype i = 0; i < work.size(); ++i) {
        if (work.at(i) != sep)
            continue;
        ++field;
        if (sep == tools_detail::kBlank) {
            while (i + 1 < work.size() && work.at(i + 1) == tools_detail::kBlank)
                ++i;
        }
        if (field == Indice)
            return work.mid(i + 1);
    }
    return {};
}

QString RepProg() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    QString folder = ec ? QCoreApplication::applicationDirPath()
                        : QString::fromStdString(exe.parent_path().string());
    if (!folder.endsWith(tools_detail::kDelimiter))
        folder += tools_detail::kDelimiter;
    return folder;
}

QString FloatToStrPoint(double Value, int Decimals) {
    if (!std::isfinite(Value))
        return QStringLiteral("0");
    char buffer[400];
    std::to_chars_result r;
    if (Decimals < 0)
        r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed,
                          Decimals > 30 ? 30 : Decimals);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    // "-0" and "-0.00" read as a negative zero to a user: write them without the sign.
    const char* first = buffer;
    if (*first == '-' && std::none_of(first, static_cast<const char*>(r.ptr), [](char c) { return c >= '1' && c <= '9'; }))
        ++first;
    return QString::fromLatin1(first, r.ptr - first);
}

namespace tools_detail {

// The decimal digits of a finite |value| at 15 significant digits: the digits (first one non-zero, unless
// the value is 0) and the power of ten of the first one.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits SignificantDigits(double value) {
    DecimalDigits d;
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const char* e = std::find(static_cast<const char*>(buffer), static_cast<const char*>(r.ptr), 'e');
    d.digits.push_back(buffer[0]);
    if (buffer + 1 < e)  // skip the point
        d.digits.append(static_cast<const char*>(buffer + 2), e);
    const char* expFirst = e + 1;
    if (expFirst < r.ptr && *expFirst == '+')
        ++expFirst;
    std::from_chars(expFirst, static_cast<const char*>(r.ptr), d.exponent);
    return d;
}

// d rounded half away from zero to the given number of decimals.
void RoundDigits(DecimalDigits& d, int decimals) {
    const long long keep = static_cast<long long>(d.exponent) + 1 + decimals;
    if (keep >= static_cast<long long>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up)
        return;
    long long i = keep - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i)
        d.digits[i] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    }
}

}  // namespace tools_detail

QString FormatNombre(const QString& Picture, double Value) {
    if (!std::isfinite(Value))
        return QStringLiteral("0");
    QString prefix, suffix;
    int integerZeros = 0, decimals = 0, decimalZeros = 0;
    bool point = false, grouping = false, placeholder = false;
    for (qsizetype i = 0; i < Picture.size(); ++i) {
        const QChar c = Picture.at(i);
        QString literal;
        if (c == u'"' || c == u'\'') {
            qsizetype end = Picture.indexOf(c, i + 1);
            if (end < 0)
                end = Picture.size();
            literal = Picture.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            placeholder = true;
            suffix.clear();
            if (point) {
                ++decimals;
                if (c == u'0')
                    decimalZeros = decimals;
            } else if (c == u'0') {
                ++integerZeros;
            }
            continue;
        } else if (c == u'.') {
            point = true;
            continue;
        } else if (c == u',') {
            grouping = grouping || !point;
            continue;
        } else {
            literal = c;
        }
        (placeholder ? suffix : prefix) += literal;
    }

    if (!placeholder) {
        // The general form: the value at 15 significant digits, written as its shortest text.
        char buffer[64];
        const std::to_chars_result r =
            std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, 14);
        double shown = 0.0;
        std::from_chars(buffer, static_cast<const char*>(r.ptr), shown);
        return FloatToStrPoint(shown);
    }

    tools_detail::DecimalDigits d = tools_detail::SignificantDigits(Value);
    if (Value == 0.0)
        d.digits.clear();
    tools_detail::RoundDigits(d, decimals);
    // The digit of the power of ten p.
    auto digitAt = [&d](int p) -> char {
        const long long index = static_cast<long long>(d.exponent) - p;
        return index >= 0 && index < static_cast<long long>(d.digits.size()) ? d.digits[index] : '0';
    };
    const bool nonZero = d.digits.find_first_not_of('0') != std::string::npos;

    // The integer digits: those of the value (its first digit is not 0), then as many leading zeros as the
    // picture asks for.
    QString digits;
    if (nonZero && d.exponent >= 0)
        for (int p = d.exponent; p >= 0; --p)
            digits += QChar::fromLatin1(digitAt(p));
    if (digits.size() < integerZeros)
        digits.prepend(QString(integerZeros - digits.size(), u'0'));
    QString integer;
    integer.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (grouping && i > 0 && (digits.size() - i) % 3 == 0)
            integer += u' ';
        integer += digits.at(i);
    }

    QString fraction;
    for (int p = -1; p >= -decimals; --p)
        fraction += QChar::fromLatin1(digitAt(p));
    qsizetype kept = fraction.size();
    while (kept > decimalZeros && fraction.at(kept - 1) == u'0')
        --kept;
    fraction.truncate(kept);

    QString number = integer;
    if (!fraction.isEmpty())
        number += u'.' + fraction;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return (Value < 0.0 && nonZero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

double StrToDouble(const QString& Val, double ValDefaut) {
    if (Val.isEmpty())
        return 0.0;
    const QByteArray bytes = Val.toUtf8();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    // The white space the C conversion skips: blank, tab, line feed, vertical tab, form feed, return.
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no sign of its own, and neither hexadecimal nor "inf"/"nan" are decimal numbers.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return ValDefaut;
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ptr != end)
        return ValDefaut;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large a number has no value; too small a one is zero, as the C conversion gives it.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        value = strtod_l(std::string(p, end).c_str(), nullptr, cLocale);
        if (!std::isfinite(value) || std::fabs(value) > 1.0)
            return ValDefaut;
    } else if (r.ec != std::errc() || !std::isfinite(value)) {
        return ValDefaut;
    }
    return negative ? -value : value;
}

QString FloatToStrGeneral(double Value) {
    if (!std::isfinite(Value) || Value == 0.0)
        return QStringLiteral("0");
    // Correctly rounded to 15 significant digits: "[-]d.ddddddddddddddde±x".
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, 14);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
    const bool negative = text.front() == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    std::string out = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent < -4 || exponent > 14) {
        out += digits[0];
        if (n > 1)
            out += '.' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (n <= exponent + 1) {
        out += digits + std::string(static_cast<size_t>(exponent + 1 - n), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(exponent) + 1) + '.' + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

int StrToIntDef(const QString& Val, int ValDefaut) {
    qsizetype i = 0;
    const qsizetype n = Val.size();
    bool negative = false;
    if (i < n && (Val.at(i) == u'+' || Val.at(i) == u'-')) {
        negative = Val.at(i) == u'-';
        ++i;
    }
    if (i == n)
        return ValDefaut;
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = Val.at(i).unicode();
        if (c < u'0' || c > u'9')
            return ValDefaut;
        value = value * 10 - (c - u'0');
        if (value < static_cast<long long>(INT_MIN))
            return ValDefaut;
    }
    if (!negative) {
        if (-value > static_cast<long long>(INT_MAX))
            return ValDefaut;
        value = -value;
    }
    return static_cast<int>(value);
}

QString QrnFileDir(const QString& path) {
    const qsizetype slash = path.lastIndexOf(tools_detail::kDelimiter);
    if (slash < 0)
        return {};
    // The root keeps its delimiter; any other folder loses its trailing ones.
    qsizetype end = slash;
    while (end > 0 && path.at(end - 1) == tools_detail::kDelimiter)
        --end;
    return end == 0 ? path.left(1) : path.left(end);
}

QString QrnFileExt(const QString& path) {
    const qsizetype point = tools_detail::ExtensionPoint(path);
    // Upper case without the user's locale: a Turkish locale would turn ".gif" into ".GİF".
    return point < 0 ? QString() : path.mid(point).toUpper();
}

QString QrnFileName(const QString& path) { return path.mid(tools_detail::NameStart(path)); }

QString QrnChangeExt(const QString& path, const QString& ext) {
    const qsizetype point = tools_detail::ExtensionPoint(path);
    return (point < 0 ? path : path.left(point)) + ext;
}

QString ExtensionSaisie(const QString& path, const QString& ext) {
    const qsizetype point = tools_detail::ExtensionPoint(path);
    if (point >= 0 && QStringView(path).mid(point).compare(ext, Qt::CaseInsensitive) == 0)
        return path;
    return QrnChangeExt(path, ext.toLower());
}

QString QrnFicReduit(const QString& Fic) {
    if (Fic.size() < 20)
        return Fic;
    return Fic.left(6) + QStringLiteral("...") + tools_detail::kDelimiter + QrnFileName(Fic);
}

int QrnFileSize(const QString& Fic) {
    // A file the program cannot read counts as no file: an error escaping into the event loop would end
    // the program. Neither a pipe nor a device is a file.
    QFile file;
    if (Fic.isEmpty() || !OuvreFichierRegulier(file, Fic))
        return 0;
    const qint64 size = file.size();
    file.close();
    // A file larger than an int can count reports the largest int rather than a wrapped (negative) size.
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

QString FichierFic(const QString& Fichier) {
    const QString name = QrnFileName(Fichier);
    const qsizetype point = name.indexOf(u'.');
    return point < 0 ? name : name.left(point);
}

QString QrnRemplaceCar(const QString& s, const QString& Car1, const QString& Car2) {
    const QString from = tools_detail::FirstCharacter(Car1);
    const QString to = tools_detail::FirstCharacter(Car2);
    if (from.isEmpty() || to.isEmpty())
        return s;
    QString result = s;
    // A whole character never matches inside another one: surrogate halves are distinct code units.
    result.replace(from, to, Qt::CaseSensitive);
    return result;
}

QString QrnRemplace(const QString& Source, const QString& Chaine, const QString& Dest) {
    if (Chaine.isEmpty())
        return Source;
    QString result;
    result.reserve(Source.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Source.indexOf(Chaine, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(Source).mid(from, at - from);
        result += Dest;
        from = at + Chaine.size();
    }
    result += QStringView(Source).mid(from);
    return result;
}

QString EnleveGuillemets(const QString& Chaine) {
    QString result = Chaine;
    result.replace(u'"', tools_detail::kBlank);
    return result;
}

void ConvertToRGB(int Color, int& Red, int& Green, int& Blue) {
    // Integer remainder and exact division keep the sign of a negative colour number, as the
    // floating-point remainder would.
    long long c = Color;
    Red = static_cast<int>(c % 256);
    c = (c - Red) / 256;
    Green = static_cast<int>(c % 256);
    c = (c - Green) / 256;
    Blue = static_cast<int>(c);
}

int QrnGridSupprimeRow(QTableWidget* Table, int Row) {
    if (Table == nullptr || Row < 0 || Row >= Table->rowCount())
        return -1;
    const int rows = Table->rowCount();
    const int columns = Table->columnCount();
    auto textAt = [Table](int r, int c) {
        const QTableWidgetItem* item = Table->item(r, c);
        return item ? item->text() : QString();
    };
    auto setText = [Table](int r, int c, const QString& text) {
        QTableWidgetItem* item = Table->item(r, c);
        if (item)
            item->setText(text);
        else if (!text.isEmpty())
            Table->setItem(r, c, new QTableWidgetItem(text));
    };
    for (int r = Row; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            setText(r, c, r + 1 < rows ? textAt(r + 1, c) : QString());
    }
    if (rows > 2)
        Table->setRowCount(rows - 1);
    return Row;
}

// ---- Message boxes ------------------------------------------------------------------------------------

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = tools_detail::InstalledHandler();
    tools_detail::InstalledHandler() = std::move(handler);
    return previous;
}

int ShowStandardMessageBox(MessageKind kind, const QString& text) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return mrNone;
    const bool information = kind == MessageKind::Information;
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::Question,
                    information ? QStringLiteral("Information") : QStringLiteral("Confirmation"), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // The program speaks French whatever translations Qt finds: the buttons carry the program's own texts.
    if (information) {
        box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    } else {
        box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
        box.addButton(QMessageBox::No)->setText(QStringLiteral("&Non"));
        box.setDefaultButton(QMessageBox::Yes);
        // The way back: Escape takes it too, never "Non" (which would give the work up).
        if (kind == MessageKind::ConfirmationAnnulable) {
            QPushButton* annuler = box.addButton(QMessageBox::Cancel);
            annuler->setText(QStringLiteral("Annuler"));
            box.setEscapeButton(annuler);
        }
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Cancel: return mrCancel;
    default: return mrNone;  // closed without a button (Escape on a box without a cancel button)
    }
}

namespace tools_detail {

int ShowBox(MessageKind kind, const QString& text) {
    const MessageBoxHandler& handler = InstalledHandler();
    return handler ? handler(kind, text) : ShowStandardMessageBox(kind, text);
}

}  // namespace tools_detail

void Info(const QString& s, const QString& /*Titre*/) {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    tools_detail::ShowBox(MessageKind::Information, s);
}

int OuiNon(const QString& s) { return Reponse(tools_detail::ShowBox(MessageKind::Confirmation, s)); }

int OuiNonAnnuler(const QString& s) {
    const int answer = Reponse(tools_detail::ShowBox(MessageKind::ConfirmationAnnulable, s));
    return answer == 1 || answer == 2 ? answer : 0;
}

int Reponse(int ModalResult) {
    switch (ModalResult) {
    case mrNone: return -1;
    case mrOk: return 1;
    case mrRetry: return 3;
    case mrIgnore: return 4;
    case mrYes: return 1;
    case mrNo: return 2;
    case mrNoToAll: return 20;
    case mrYesToAll: return 10;
    default: return 0;
    }
}
