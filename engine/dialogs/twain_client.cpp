/*
 * Drives a scan through a TWAIN source manager in three nested steps: manager open, source open,
 * source enabled. One shared state records how far it got, so one scan runs at a time.
 * TwainAcquire moves inward and leaves everything open once the source is enabled; window messages
 * then have to be given to TwainProcessEvent, which fetches the pages. The closing functions undo
 * the steps in reverse, and the source or manager is not closed while the step inside it still
 * stands.
 */
#include "dialogs/twain_client.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_text.h"
#include "foundation/utf_convert.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"

namespace {

VzTwainState g_twainState;

// Clears all 34 bytes and copies at most 33, so the field stays terminated and longer text is cut.
// The version text below has exactly 33 characters.
void CopyName(char (&field)[34], std::string_view text) {
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.data(), std::min(text.size(), sizeof(field) - 1));
}

// A null `dest` addresses the manager itself, a source identity the open source. Without an entry
// point the answer is TWRC_FAILURE, which callers treat like a refusal.
uint16_t Call(TW_IDENTITY* dest, uint32_t dg, uint16_t dat, uint16_t msg, void* data) {
    VzTwainState& s = TwainState();
    if (!s.entry)
        return TWRC_FAILURE;
    return s.entry(&s.appIdentity, dest, dg, dat, msg, data);
}

// Loads the manager library (the engine folder first) and binds DSM_Entry; a library without the entry
// point stays loaded, so the next attempt reuses it. False when the library file cannot be loaded.
bool LoadManager() {
    VzTwainState& s = TwainState();
    if (s.testEntry) {
        s.entry = s.testEntry;
        return true;
    }
    if (!s.library) {
        const std::u16string name = FromUtf8(kTwainLibraryName);
        const std::u16string& folder = s.libraryFolder.empty() ? EngineGlobals().engineFolder : s.libraryFolder;
        if (!folder.empty())
            s.library = LoadLibraryByName(JoinPath(folder, name));
        if (!s.library)
            s.library = LoadLibraryByName(name);
        if (!s.library)
            return false;
    }
    s.entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(s.library, "DSM_Entry"));
    return true;
}

// The entry pointer leads into the library, so it is cleared along with it; a test entry has no
// library to free.
void UnloadManager() {
    VzTwainState& s = TwainState();
    if (s.library)
        FreeLibrary(s.library);
    s.library = nullptr;
    s.entry = nullptr;
}

}  // namespace

void VzTwainState::Reset() { *this = VzTwainState{}; }

VzTwainState& TwainState() { return g_twainState; }

TW_IDENTITY TwainApplicationIdentity() {
    TW_IDENTITY id;
    id.Id = 0;
    id.Version.MajorNum = 1;
    id.Version.MinorNum = 703;
    id.Version.Language = 13;  // TWLG_USA
    id.Version.Country = 1;    // TWCY_USA
    CopyName(id.Version.Info, "TWAIN_32 Twacker 1.7.0.3 01/18/99");
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 7;
    id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyName(id.Manufacturer, "TWAIN Working Group");
    CopyName(id.ProductFamily, "TWAIN Toolkit");
    CopyName(id.ProductName, "TWACKER_32");
    return id;
}

void TwainAcquire(HWND parent) {
    VzTwainState& s = TwainState();
    if (!s.managerOpen) {
        if (!LoadManager()) {
            const std::u16string text =
                FormatDialogText(DialogText(u"DG_TWAIN_NOLIB"), {FromUtf8(kTwainLibraryName)});
            VzMessageBox(parent, text, EngineGlobals().appName, MB_OK | MB_ICONERROR);
            return;
        }
        if (!s.entry)
            return;
        s.appIdentity = TwainApplicationIdentity();
        if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent) != TWRC_SUCCESS)
            return;
        s.managerOpen = true;
    }
    // A source already open means no new selection: if it is enabled the call returns, otherwise
    // it goes straight to the closing calls at the end.
    bool failed = s.sourceOpen;
    if (!failed) {
        TW_IDENTITY chosen;
        Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
        failed = Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen) != TWRC_SUCCESS;
        if (!failed) {
            // Copied first because MSG_OPENDS fills in the source's Id, and later calls pass this
            // same identity.
            s.sourceIdentity = chosen;
            failed = Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &s.sourceIdentity) != TWRC_SUCCESS;
        }
        if (!failed)
            s.sourceOpen = true;
    } else if (s.sourceEnabled) {
        return;  // a scan runs already: nothing changes
    }
    if (!failed) {
        if (s.sourceEnabled)
            return;
        TW_USERINTERFACE ui;
        ui.ShowUI = 1;
        ui.ModalUI = 0;
        ui.hParent = parent;
        if (Call(&s.sourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS) {
            s.sourceEnabled = true;
            return;
        }
    }
    // Reached when a step is refused or the selection cancelled. If no source was opened, the
    // first call does nothing and the second still closes the manager.
    TwainCloseSource();
    TwainCloseManager(parent);
}

bool TwainProcessEvent(void* message, HWND target) {
    VzTwainState& s = TwainState();
    if (!s.managerOpen || !s.sourceOpen)
        return false;
    TW_EVENT event;
    event.pEvent = message;
    event.TWMessage = 0;
    // The code is kept until the end, so closing the source during the transfers does not change
    // the answer for this message.
    const uint16_t rc = Call(&s.sourceIdentity, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    if (event.TWMessage == MSG_XFERREADY) {
        TW_PENDINGXFERS pending;
        do {
            void* image = nullptr;
            const uint16_t xfer = Call(&s.sourceIdentity, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image);
            // Zeroed in each round, so if MSG_ENDXFER writes nothing the count is 0 and the loop
            // ends after this page.
            pending = TW_PENDINGXFERS{};
            Call(&s.sourceIdentity, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
            if (xfer != TWRC_XFERDONE)
                image = nullptr;  // a failed transfer is ended like a good one; the target gets no image
            // After the last page closing is tried before the image is sent, so the target can
            // already find sourceOpen false. With two pages the counts are 1 and 0: the first
            // image goes out with the source still open.
            if (pending.Count == 0)
                TwainDisableAndClose();
            SendMessage(target, WM_TWAIN_IMAGE, reinterpret_cast<uintptr_t>(image), 0);
            // The source may have been closed meanwhile (no more pages, or the target ended the scan).
        } while (pending.Count != 0 && s.sourceOpen);
    } else if (event.TWMessage == MSG_CLOSEDSREQ || event.TWMessage == MSG_CLOSEDSOK) {
        TwainDisableAndClose();
    }
    return rc == TWRC_DSEVENT;
}

void TwainDisableAndClose() {
    VzTwainState& s = TwainState();
    if (!s.sourceEnabled)
        return;
    TW_USERINTERFACE ui;
    ui.ShowUI = 255;
    ui.ModalUI = 0;
    ui.hParent = nullptr;
    // If the source refuses, the flags stay as they are and a later call can try again.
    if (Call(&s.sourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) != TWRC_SUCCESS)
        return;
    s.sourceEnabled = false;
    if (TwainCloseSource())
        TwainCloseManager(nullptr);
}

bool TwainCloseSource() {
    VzTwainState& s = TwainState();
    if (!s.sourceOpen || s.sourceEnabled)
        return false;
    if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &s.sourceIdentity) != TWRC_SUCCESS)
        return false;
    s.sourceOpen = false;
    s.sourceIdentity.Id = 0;
    return true;
}

bool TwainCloseManager(HWND window) {
    VzTwainState& s = TwainState();
    if (!s.managerOpen || s.sourceOpen)
        return false;
    if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window) != TWRC_SUCCESS)
        return false;
    s.managerOpen = false;
    // Unloading waits for a successful close, as that call needs the library's entry point.
    UnloadManager();
    s.sourceIdentity.Id = 0;
    return true;
}
