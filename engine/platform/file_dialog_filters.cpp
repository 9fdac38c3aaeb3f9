#include "platform/file_dialog_filters.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// The text the toolkit shows for a filter whose patterns it hides: what comes before the last parentheses
// when they hold nothing but patterns (the toolkit's own rule), its blanks simplified.
QString ShownFilterText(const QString& filter) {
    static const QRegularExpression patterns(
        QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
    const QRegularExpressionMatch m = patterns.match(filter);
    return m.hasMatch() ? m.captured(1).simplified() : QString();
}

}  // namespace

QStringList ToolkitNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (patterns.isEmpty())
            continue;
        patterns.replace(u';', u' ');
        // The toolkit reads the patterns from the last parentheses and, with its details hidden, shows the rest.
        filters << (description.isEmpty() ? patterns : description) + QStringLiteral(" (") + patterns +
                       QLatin1Char(')');
    }
    return filters;
}

int ChosenNameFilter(const QFileDialog& dialog) {
    const QStringList filters = dialog.nameFilters();
    const QString chosen = dialog.selectedNameFilter();
    if (const qsizetype at = filters.indexOf(chosen); at >= 0)
        return static_cast<int>(at);
    if (chosen.isEmpty())
        return -1;
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (ShownFilterText(filters[i]) == chosen)
            return static_cast<int>(i);
    return -1;
}
