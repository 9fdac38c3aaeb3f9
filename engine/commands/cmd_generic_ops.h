#pragma once

// The one-shot operations behind the id-only commands that are more than one call of the view: undo and
// redo, unhiding, saving the built-in texts, finding entities, the dialogs run for the view.

#include <cstdint>
#include <string>
#include <string_view>

class VzCmdView;
class VzDbBlock;
class VzLangTable;

// A box over the view with the engine's message caption; the view gets the focus back. The pressed button.
int GenericMessage(VzCmdView& window, std::u16string_view text, uint32_t type);

// Undo (404) or redo (405) one step of the view's drawing after leaving grip drags, the selection, print
// preview and the cursor text; with nothing to do the box "UNDO_EMPTY" / "REDO_EMPTY" when the engine's
// option for it is on. True when a step was replayed.
bool UndoStep(VzCmdView& window, bool redo);
// Empties the undo list of the view's drawing (406); false without a drawing.
bool ClearUndo(VzCmdView& window);

// Clears the temporary flag of every entity of every block of the view's drawing (136); the count cleared.
size_t UnhideAll(VzCmdView& window);

// The file name of the built-in texts in the language folder.
inline constexpr char16_t kOriginalStringsFile[] = u"VZ_original.lng";
// Fills `out` with the language table's keys in order, each with its built-in English text where the engine
// has one (the current text otherwise, for keys a host added), named "English".
void BuildOriginalStrings(const VzLangTable& current, VzLangTable& out);
// Writes the built-in texts to kOriginalStringsFile in the engine's language folder and tells the user
// where (118); false when the file could not be written.
bool SaveOriginalStrings(VzCmdView& window);

// The find popup of the displayed block (105): entity by id or references of a block. True when something
// was found and selected.
bool RunFindCommand(VzCmdView& window);
// The two finds with the text the user typed: each reports what it found in a box and zooms to the
// selection; true when something was selected.
bool FindEntityByIdText(VzCmdView& window, std::u16string_view text);
bool FindBlockRefsByName(VzCmdView& window, std::u16string_view name);
// A typed object id: blanks round it, an optional '+', then decimal digits only; false for anything else
// and for values beyond the 64-bit range.
bool ParseObjectIdText(std::u16string_view text, uint64_t& id);

// The Layers dialog for the viewport the context menu was opened on, if any (501).
bool RunLayersForView(VzCmdView& window);
// The Plugins dialog over the view (141).
bool RunPluginsForView(VzCmdView& window);

// Select Color for the drawing's current colour (propertyId 3061) or current fill colour (3066) (503, 504):
// with a selection in the displayed block the chosen colour goes to every selected entity (one undo step)
// and the selection is cleared, else it becomes the drawing's current colour; the colour joins the
// drawing's used colours. False when there is no block, for another id, when the dialog is not confirmed
// and for a write-protected drawing, which keeps everything as it was.
bool RunColorCommand(VzCmdView& window, int32_t propertyId);
