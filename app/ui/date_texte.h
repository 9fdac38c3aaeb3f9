#pragma once

// Dates as the program writes them for a reader: in French words, the same on every machine whatever its
// language settings.

class QDate;
class QString;

// "15 décembre 2026", "1er janvier 2027" (the first of a month is written "1er"); empty for an invalid
// date.
QString DateEnLettres(const QDate& date);
