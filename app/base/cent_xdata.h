#pragma once

// Extended entity data: the one free text an entity carries (its extended text) read as a sequence of named
// records. A record is name "=" value and ends with U+00FF; a value may be a list of items, each ending with
// an item separator (U+00FE unless the caller names another). Reading stops at the first empty record
// (end of text, two record separators in a row, or one at the very start); every rewrite drops what lies
// beyond it. Names are looked up after trimming the search name (characters of code 32 and below removed at
// both ends) and compared case-sensitively.
//
// cXData works on a text in memory only; the cEnt methods in cent_entity.h read the entity's text, let a
// cXData rewrite it and store the result.

#include <QString>

// The record separator, the default item separator and the separator of a record's name from its value.
inline constexpr char16_t kXDataRecordSep = u'\u00FF';
inline constexpr char16_t kXDataItemSep = u'\u00FE';
inline constexpr char16_t kXDataNameSep = u'=';

// An entity's extended text must stay shorter than this many characters: the engine hands back only such
// texts, so a longer one would read back as empty and every record would be lost.
inline constexpr int kMaxXStrLength = 7997;


// text without the characters of code 32 and below at both ends.
QString XDataTrim(const QString& text);

class cXData {
public:
    explicit cXData(const QString& text) : Data(text) {}

    QString Data;

    // 1 when a visible record bears the name, else 0.
    int IsFlag(const QString& name) const;
    // The value of the first record of that name (its text up to a second "="); empty when there is none.
    QString GetFlag(const QString& name) const;
    // Drops every record of the name and appends name=value; the new Data. A name holding "=" or a record
    // separator, or a value holding a record separator, would write records other than the one asked for:
    // such an edit is refused and Data is returned unchanged.
    QString SetFlag(const QString& name, const QString& value);
    // Drops every record of the name (and whatever lies beyond the first empty record); the new Data.
    QString DeleteFlag(const QString& name);

    // Item index (from 1) of the record's value split at the first character of separator (U+00FE when
    // separator is empty); empty when there is no such item.
    QString GetItem(const QString& name, int index, const QString& separator) const;
    // Rewrites the record's value with item index replaced by value; the value is rebuilt from the items up
    // to and including the first empty one, padded with empty items, each item followed by the separator,
    // and ends with one empty item. The new value. An index below 1, or one so large that the text could
    // never be stored, is refused: Data is unchanged and the current value is returned.
    QString SetItem(const QString& name, int index, const QString& value, const QString& separator);
    // Appends value to the items before the first empty one, each followed by the separator; the new value.
    QString AddItem(const QString& name, const QString& value, const QString& separator);

    // Column lists: the value is items separated by "|", each item fields separated by "\", field 1 the
    // column index and field 5 its name.
    // The number of "|" in the value, one in the last position not counted.
    int GetNbItem(const QString& name) const;
    // The index of the first column of that name, -1 when there is none or its index is not an integer.
    int GetChampIndex(const QString& name, const QString& column) const;
    // Kept for the callers of the column lists; it computes nothing and gives -1.
    int ColIndex(const QString& name, int column) const;

private:
    // The records before the first empty one, with their names, in order.
    template <class F>
    void ForEachRecord(F&& visit) const;
    QString Rewrite(const QString& trimmedName, const QString* value);
};
