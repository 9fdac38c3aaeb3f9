/*
 * Writes a date as day, French month name and year, from a month table of its own instead of the
 * system locale.
 */
#include "ui/date_texte.h"

#include <QDate>
#include <QString>

QString DateEnLettres(const QDate& date) {
    static constexpr const char16_t* kMois[12] = {u"janvier", u"février", u"mars",      u"avril",
                                                  u"mai",     u"juin",    u"juillet",   u"août",
                                                  u"septembre", u"octobre", u"novembre", u"décembre"};
    // Leaving here keeps the table index in range: a valid date has a month from 1 to 12, so
    // month() - 1 runs from 0 to 11.
    if (!date.isValid())
        return {};
    const QString jour = date.day() == 1 ? QStringLiteral("1er") : QString::number(date.day());
    return jour + u' ' + QString::fromUtf16(kMois[date.month() - 1]) + u' ' + QString::number(date.year());
}
