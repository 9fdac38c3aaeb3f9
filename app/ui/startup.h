#pragma once

// The program's start-up and the program-wide values every unit of the program reads: the version, the
// product name, the help file, the three per-user folders and the stop flag of the long raster
// computations.
//
// The per-user folders live in <documents>/ZORVIX/{general,Modeles,Temp}, <documents> being the user's
// documents folder (QStandardPaths::DocumentsLocation). At every start the files the program ships in its
// own folder's data/general and data/Modeles that the user's folders lack are copied there; a file already
// there is never overwritten, so the user's edits stay. A folder that cannot be made is reported with an
// information box ("Impossible de créer le répertoire :\n" + the folder) and replaced by the program
// folder's counterpart (data/general, data/Modeles, data/Temp): the start always goes on. GUI thread only.

#include <QString>

// Version text shown to the user.
extern QString ProgVersion;
// Help page, relative to the program folder (a French HTML page shown in the user's browser).
extern QString FicAide;
// Product name; also the name of the per-user folder. Set by VerifAppli.
extern QString NOM_SOFT;
// Full paths (with '/', no trailing '/') of the general folder (settings, parameter, camera, prototype
// and report-template files), the models folder and the temporary folder (report output, temporary
// images). Set by VerifMesDoc.
extern QString MesDoc;
extern QString MesModeles;
extern QString MesTemp;
// Stop flag of the long raster computations: 0 goes on, non-zero asks them to stop. Cleared by the
// computation when it starts, set by the main window when the user asks to stop.
extern int StopProcess;

// The program's start, before its main window is made (the QApplication must exist): the version and help
// file values, numbers written and read with '.' whatever the user's locale (Qt's default locale and the C
// library's numeric category), the toolkit's French texts, then VerifAppli.
void DemarrageProgramme();

// Sets NOM_SOFT to "ZORVIX" and prepares the per-user folders (VerifMesDoc). Returns 1.
int VerifAppli();

// Prepares MesDoc, MesModeles and MesTemp for the product NomSoft from the user's documents folder and the
// program folder's data/ folder.
void VerifMesDoc(const QString& NomSoft);

// The same with the folders given: Documents is the user's documents folder (empty: none, and the
// program's own folders are used without a message), DonneesProgramme the folder holding the shipped
// "general" and "Modeles" folders and the fallback "Temp". A missing Documents folder is made first (the
// user's documents folder of a fresh account need not exist yet); the product's folder and its three
// sub-folders are made one level at a time.
void VerifMesDoc(const QString& NomSoft, const QString& Documents, const QString& DonneesProgramme);

// The program folder's data/ folder, without a trailing '/'.
QString DossierDonneesProgramme();

// The full path of the help file: the program folder followed by FicAide.
QString FichierAide();

// The message shown for a folder that cannot be made.
QString MessageRepertoireImpossible(const QString& Dossier);
