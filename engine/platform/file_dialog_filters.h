#pragma once

// The types of the toolkit's file dialogs: the filter texts "Description|*.a;*.b|Description 2|*.c" as the
// toolkit's name filters, and the type the user chose. Shared by the engine's file dialogs and the
// program's own (which compiles this one source into itself, as it does the French file list).

#include <QString>
#include <QStringList>

class QFileDialog;

// The filter text as the toolkit's name filters "Description (*.a *.b)", one per description/patterns
// pair; a pair without patterns is left out, a description left empty is replaced by its patterns.
QStringList ToolkitNameFilters(const QString& filter);

// The name filter shown as the dialog's type, as the user left it: its place in the dialog's name filters
// (from 0), -1 when the dialog has none. The toolkit answers with the filter's whole text, or, when it
// hides the patterns, with the text it shows (the description alone): both are recognised.
int ChosenNameFilter(const QFileDialog& dialog);
