#pragma once

// Windows that wait for the user's own answer. Input the user gave before a question or a file dialog could
// be seen (keys typed ahead, a second click) was meant for what was on the screen then: it is thrown away
// before such a window opens, and a question takes no single-letter answer, so that a file name typed ahead
// for the dialog that follows cannot answer it.

class QString;
class QWidget;

// Throws away the key presses and releases, the mouse button presses, releases and double clicks and the
// wheel turns waiting in the window system (and those posted to the program's windows); other events waiting
// are handled as usual.
void JetteSaisieEnAttente();

// Asks text in a Yes/No box over parent, with an empty caption, once the input waiting is thrown away: "Oui"
// (the default button) and "Non", no letter answering either; Escape and the close box answer Non. True
// for Oui.
bool DemandeOuiNon(QWidget* parent, const QString& text);

// Asks whether to stop a running work, as DemandeOuiNon does, in a box that the keys which asked for the stop
// cannot answer: the right arrow (the stop key) and Escape pressed again or held down, and the other arrow
// keys, do nothing there, so "Oui" keeps the focus until the user chooses otherwise (Tab, the mouse); Enter
// and Space answer the focused button, the close box answers Non. True for Oui.
bool DemandeArret(QWidget* parent, const QString& text);
