#pragma once

// Pages the program hands to the user's browser: the help page and the HTML report. Where no browser can be
// started (no desktop, no URL opener), the user is told in an information box where the help page and the
// report are, so that they can be opened by hand. GUI thread only.

#include <QString>

#include <functional>

// What starts the browser on a local file: true when a browser took it. Tests install their own; the
// program's default asks the desktop (QDesktopServices).
using NavigateurHandler = std::function<bool(const QString& fichier)>;
// Installs handler (the desktop's when empty) and returns the one it replaces.
NavigateurHandler SetNavigateurHandler(NavigateurHandler handler);

// Shows the local file in the user's browser; false when no browser could be started.
bool OuvreNavigateur(const QString& fichier);

// The full path of the report page the program writes (in MesTemp).
QString FichierRapportHtml();

// The box shown when no browser could be started: the file that could not be shown first, then where the
// help page and the report are.
QString MessageSansNavigateur(const QString& fichier);

// Shows the help page in the browser; a missing page, or no browser, is said in an information box.
void OuvreAide();

// Shows a page the program has written (the report) in the browser; without a browser, says where it is.
void MontrePage(const QString& fichier);
