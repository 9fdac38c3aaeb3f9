#pragma once

// The width the program's own windows give their title: a box sized by its contents (a progress window, a
// confirm dialog borrowing a small control) opens wide enough for its whole title in the window's frame.

class QString;
class QWidget;

// The width window needs to show title whole in its frame: the title in the title bar's font (the window
// manager's: the window's own font in bold stands for it) with room for the frame's icon and buttons at
// either end.
int LargeurTitre(const QWidget& window, const QString& title);
