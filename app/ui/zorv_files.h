#pragma once

// The names and formats of the document's drawing files: the names proposed beside the photo, the formats
// the export dialog offers and whether the plug-in that writes each is loaded.

#include <QString>

// The extension of the program's own drawing files, as the program adds it to a name.
inline constexpr char16_t kExtensionDessin[] = u".vzd";

// The name proposed for a drawing file of the photo: the photo's folder, its file name with its extension,
// then suffix ("_S.vzd", "_R.vzd", "_S.DXF"...). Empty when there is no photo.
QString NomPropose(const QString& photo, const QString& suffix);

// One format of the export dialog.
struct FormatExport {
    QString description;  // the filter's description
    QString extension;    // with its point, upper case (".DXF")
    QString plugin;       // the plug-in library that writes it; empty when none is known
};

// The formats of the export dialog, in the order of its filter (filter index 1 is the first).
const FormatExport* FormatsExport(int* count);
// The format of a filter index; any index out of the list gives the first (DXF).
const FormatExport& FormatDeFiltre(int filterIndex);
// True when the engine has loaded the plug-in that writes the format.
bool FormatDisponible(const FormatExport& format);
// The export dialog's filter text ("Description|*.EXT|..."): a format whose plug-in is not loaded is
// listed with " (non disponible)" after its description.
QString FiltreExport();
