#pragma once

// The toolkit's own texts in French: the buttons of its message boxes ("Oui", "Non", "Annuler"), its file,
// colour and print dialogs ("Regarder dans", "Nom de fichier"), the context menus of its edits. They come
// from the toolkit's French catalogue (qtbase_fr, from the system's translations folder), which the program
// installs once at start. GUI thread only; the QApplication must exist.

#include <QString>

// Installs the toolkit's French catalogue; true when it is in force (also when it already was). False when
// no catalogue could be read: the toolkit then speaks English in its own dialogs.
bool ChargeTraductionsQt();

// The catalogue the program would read: <translations folder>/qtbase_fr.qm (or the meta catalogue qt_fr.qm).
// Empty when neither exists.
QString FichierTraductionsQt();

class QPrintDialog;

// The few texts of the print dialog that the toolkit's French catalogue leaves in English (the two-sided
// printing choices and the hint of the page range), written in French. Call before showing the dialog.
void FranciseDialogueImpression(QPrintDialog& dialog);
