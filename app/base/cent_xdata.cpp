// The extended data parser and the entity methods that read and rewrite an entity's extended text.

#include "base/cent_xdata.h"

#include <QList>

#include <limits>

#include "base/cent_entity.h"
#include "base/tools.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

// The program uses the engine's ids by their plain names (the ids header may already have been read
// without importing them).
using namespace vzapi;

// Cuts every code unit up to 32 at both ends, so tabs and control characters go as well as blanks,
// while a no-break space stays. Blanks inside the text are kept.
QString XDataTrim(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

namespace cent_xdata {

QChar SeparatorOf(const QString& separator) {
    // Only the first character of a longer separator counts; the cEnt methods pass an empty one to
    // get the default.
    return separator.isEmpty() ? QChar(kXDataItemSep) : separator.at(0);
}

QString NameOf(QStringView record) {
    const qsizetype eq = record.indexOf(kXDataNameSep);
    // A record without a name separator is all name.
    return (eq < 0 ? record : record.left(eq)).toString();
}

// The items of value before the first empty one; that empty item too when withEmpty is set.
QList<QString> LeadingItems(const QString& value, QChar sep, bool withEmpty) {
    QList<QString> items;
    // An empty value gives no items even when withEmpty is set, so SetItem has to pad the list
    // itself.
    if (value.isEmpty())
        return items;
    // The loop has no bound of its own: it relies on STR answering with an empty item once the
    // value is used up.
    for (int i = 1;; ++i) {
        QString item = STR(value, i, QString(sep));
        if (item.isEmpty()) {
            if (withEmpty)
                items.append(item);
            return items;
        }
        items.append(item);
    }
}

QString JoinItems(const QList<QString>& items, QChar sep) {
    QString result;
    for (const QString& item : items) {
        result += item;
        // The last item gets a separator too: a and b joined with '|' give "a|b|".
        result += sep;
    }
    return result;
}

// A decimal integer with an optional sign and nothing else; false when text is not one or overflows.
bool ParseInt(const QString& text, int& out) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    // Refuses an empty text and a lone sign.
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        // Testing after each digit keeps value far from overflowing however long the text is. The
        // one extra lets 2147483648 through for the negative case; the range test after the loop
        // refuses it when there is no minus sign.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    // Written only on success, so a caller's preset value survives a refused text.
    out = static_cast<int>(value);
    return true;
}

// Whether the engine would hand text back whole: short enough, and without a U+0000 (texts pass through
// the engine zero-terminated, so everything after one would be lost).
bool Storable(const QString& text) {
    return text.size() < kMaxXStrLength && !text.contains(QChar(u'\0'));
}

}  // namespace cent_xdata

template <class F>
void cXData::ForEachRecord(F&& visit) const {
    qsizetype start = 0;
    while (start < Data.size()) {
        qsizetype end = Data.indexOf(kXDataRecordSep, start);
        // The last record may lack its closing separator.
        if (end < 0)
            end = Data.size();
        // An empty record counts as the end of the list. Records behind a doubled separator are
        // not visited, and Rewrite, which builds its text from this walk, does not carry them
        // over.
        if (end == start)
            return;
        // The record is a view into Data, so a visitor must not change Data during the walk.
        const QStringView record = QStringView(Data).mid(start, end - start);
        if (!visit(record))
            return;
        start = end + 1;
    }
}

int cXData::IsFlag(const QString& name) const {
    // Only the name asked for is trimmed; stored names are compared as they stand.
    const QString key = XDataTrim(name);
    bool found = false;
    ForEachRecord([&](QStringView record) {
        found = cent_xdata::NameOf(record) == key;
        return !found;
    });
    return found ? 1 : 0;
}

QString cXData::GetFlag(const QString& name) const {
    const QString key = XDataTrim(name);
    // Stays empty when no record matches, so an empty result does not tell a missing flag from an
    // empty one; IsFlag does. With duplicate names the first record wins.
    QString value;
    ForEachRecord([&](QStringView record) {
        if (cent_xdata::NameOf(record) != key)
            return true;
        value = STR(record.toString(), 2, QString(kXDataNameSep));
        return false;
    });
    return value;
}

QString cXData::Rewrite(const QString& trimmedName, const QString* value) {
    QString result;
    ForEachRecord([&](QStringView record) {
        // Drops every record of that name, so duplicates shrink to the one appended below, or to
        // none when value is null. A changed flag moves to the end: setting a in a, b, c leaves b,
        // c, a.
        if (cent_xdata::NameOf(record) != trimmedName) {
            result += record;
            result += kXDataRecordSep;
        }
        return true;
    });
    if (value) {
        result += trimmedName;
        result += kXDataNameSep;
        result += *value;
        result += kXDataRecordSep;
    }
    // Assigned only after the walk, because the visited records point into the old Data.
    Data = result;
    return Data;
}

QString cXData::SetFlag(const QString& name, const QString& value) {
    const QString key = XDataTrim(name);
    // Any of these separators would make the record read back as a different name or as two
    // records, so the text stays unchanged. Item separators in value are allowed, since SetItem
    // and AddItem pass joined lists.
    if (key.contains(kXDataNameSep) || key.contains(kXDataRecordSep) || value.contains(kXDataRecordSep))
        return Data;
    return Rewrite(key, &value);
}

// Needs no separator check: a stored name cannot contain a separator, so such a name matches no
// record.
QString cXData::DeleteFlag(const QString& name) { return Rewrite(XDataTrim(name), nullptr); }

QString cXData::GetItem(const QString& name, int index, const QString& separator) const {
    return STR(GetFlag(name), index, QString(cent_xdata::SeparatorOf(separator)));
}

QString cXData::SetItem(const QString& name, int index, const QString& value, const QString& separator) {
    const QString current = GetFlag(name);
    // Items count from 1. The upper bound keeps the padding below from building a list whose
    // separators alone would make the text too long to store.
    if (index < 1 || index >= kMaxXStrLength)
        return current;
    const QChar sep = cent_xdata::SeparatorOf(separator);
    QList<QString> items = cent_xdata::LeadingItems(current, sep, true);
    // Leaves at least one item after the target. With '|', setting item 4 of "a|b|" to x pads the
    // list to five and gives "a|b||x||". Items behind the first empty one were not read and are
    // lost: setting item 1 of "a||c|" to z gives "z||".
    while (items.size() < index + 1)
        items.append(QString());
    items[index - 1] = value;
    const QString result = cent_xdata::JoinItems(items, sep);
    SetFlag(name, result);
    // This is the flag's new value even when SetFlag refused it, so a caller that needs the real
    // state reads Data.
    return result;
}

QString cXData::AddItem(const QString& name, const QString& value, const QString& separator) {
    const QChar sep = cent_xdata::SeparatorOf(separator);
    // The list ends at the first empty item, so the new one takes that place: adding c to "a|b|"
    // or to "a|b||" gives "a|b|c|".
    QList<QString> items = cent_xdata::LeadingItems(GetFlag(name), sep, false);
    items.append(value);
    const QString result = cent_xdata::JoinItems(items, sep);
    SetFlag(name, result);
    return result;
}

int cXData::GetNbItem(const QString& name) const {
    const QString value = GetFlag(name);
    int count = 0;
    // Counts '|' whatever separator wrote the items, and skips the last character: "a|b|c" gives
    // 2, "a|b|" gives 1.
    for (qsizetype i = 0; i + 1 < value.size(); ++i)
        if (value.at(i) == u'|')
            ++count;
    return count;
}

int cXData::GetChampIndex(const QString& name, const QString& column) const {
    const QList<QString> items = cent_xdata::LeadingItems(GetFlag(name), QChar(u'|'), false);
    for (const QString& item : items) {
        // Each item is a list of fields split by a backslash; the fifth is matched against column
        // and the first holds the number returned, so "3\a\b\c\Nom" gives 3 for Nom.
        if (STR(item, 5, QString(QChar(u'\\'))) != column)
            continue;
        int index = -1;
        // The first matching item decides: if its number cannot be parsed the answer is -1, and
        // later items are not tried.
        return cent_xdata::ParseInt(STR(item, 1, QString(QChar(u'\\'))), index) ? index : -1;
    }
    return -1;
}

int cXData::ColIndex(const QString&, int) const { return -1; }

// ---- the entity's extended text ----

QString cEnt::GetXStr() {
    // The engine's text buffer is shared: copied at once.
    const char16_t* text = vzPropGetStr(hEnt, VZ_PROP_ENT_XSTR);
    return text ? QString::fromUtf16(text) : QString();
}

void cEnt::SetXStr(const QString& text) {
    const QString stored = text.isEmpty() ? QStringLiteral(" ") : text;
    if (!cent_xdata::Storable(stored))
        return;
    vzPropPutStr(hEnt, VZ_PROP_ENT_XSTR, reinterpret_cast<const char16_t*>(stored.utf16()));
}

QString cEnt::WriteXStrBack(const QString& oldText, const QString& newText) {
    // Makes the same blank substitution as SetXStr, so the test judges the text that would really
    // be stored. The caller still gets the empty text back, although the entity then holds one
    // blank.
    if (!cent_xdata::Storable(newText.isEmpty() ? QStringLiteral(" ") : newText))
        return oldText;
    SetXStr(newText);
    return newText;
}

int cEnt::GetXDataFlagExiste(const QString& name) { return cXData(GetXStr()).IsFlag(name); }

QString cEnt::GetFlag(const QString& name) { return cXData(GetXStr()).GetFlag(name); }

void cEnt::SetFlag(const QString& name, const QString& value) {
    const QString old = GetXStr();
    cXData data(old);
    // When the parser refuses the name or value, SetFlag hands back its unchanged text and that is
    // written again.
    WriteXStrBack(old, data.SetFlag(name, value));
}

QString cEnt::DeleteFlag(const QString& name) {
    const QString old = GetXStr();
    cXData data(old);
    // The result is the whole remaining text, not the value of the deleted flag.
    return WriteXStrBack(old, data.DeleteFlag(name));
}

QString cEnt::GetXDataItem(const QString& name, int index) {
    return cXData(GetXStr()).GetItem(name, index, QString());
}

QString cEnt::SetXDataItem(const QString& name, int index, const QString& value) {
    const QString old = GetXStr();
    cXData data(old);
    data.SetItem(name, index, value, QString());
    // Writes the parser's whole text, since SetItem returns just the one flag's value.
    return WriteXStrBack(old, data.Data);
}

QString cEnt::XDataAddItem(const QString& name, const QString& value) {
    const QString old = GetXStr();
    cXData data(old);
    data.AddItem(name, value, QString());
    return WriteXStrBack(old, data.Data);
}
