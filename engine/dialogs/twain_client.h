#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win_defs.h"

// The engine's thin client of a TWAIN data source manager, used by the image manager to add scanned pages.
// The manager library is loaded by name when a scan starts; without it the scan reports that the library
// is not found and nothing else happens. Every interaction goes through the manager's DSM_Entry with the
// TWAIN triplets (data group, data argument type, message); only the return codes and structures of the
// TWAIN standard are relied on.

// File name the data source manager is loaded by: the engine folder first, then the system's library path.
inline constexpr std::string_view kTwainLibraryName = "libtwaindsm.so";

// ---- TWAIN standard layouts and values -------------------------------------------------------------------
#pragma pack(push, 2)
struct TW_VERSION {
    uint16_t MajorNum = 0;
    uint16_t MinorNum = 0;
    uint16_t Language = 0;
    uint16_t Country = 0;
    char Info[34] = {};
};
struct TW_IDENTITY {
    uint32_t Id = 0;
    TW_VERSION Version;
    uint16_t ProtocolMajor = 0;
    uint16_t ProtocolMinor = 0;
    uint32_t SupportedGroups = 0;
    char Manufacturer[34] = {};
    char ProductFamily[34] = {};
    char ProductName[34] = {};
};
struct TW_USERINTERFACE {
    uint16_t ShowUI = 0;
    uint16_t ModalUI = 0;
    void* hParent = nullptr;
};
struct TW_EVENT {
    void* pEvent = nullptr;
    uint16_t TWMessage = 0;
};
struct TW_PENDINGXFERS {
    uint16_t Count = 0;
    uint32_t EOJ = 0;
};
#pragma pack(pop)
static_assert(sizeof(TW_IDENTITY) == 156, "TW_IDENTITY keeps the standard's packed layout");

using DSMENTRYPROC = uint16_t (*)(TW_IDENTITY* origin, TW_IDENTITY* dest, uint32_t dg, uint16_t dat, uint16_t msg,
                                  void* data);

inline constexpr uint32_t DG_CONTROL = 0x0001;
inline constexpr uint32_t DG_IMAGE = 0x0002;
inline constexpr uint16_t DAT_EVENT = 0x0002;
inline constexpr uint16_t DAT_IDENTITY = 0x0003;
inline constexpr uint16_t DAT_PARENT = 0x0004;
inline constexpr uint16_t DAT_PENDINGXFERS = 0x0005;
inline constexpr uint16_t DAT_USERINTERFACE = 0x0009;
inline constexpr uint16_t DAT_IMAGENATIVEXFER = 0x0104;
inline constexpr uint16_t MSG_GET = 0x0001;
inline constexpr uint16_t MSG_GETDEFAULT = 0x0003;
inline constexpr uint16_t MSG_XFERREADY = 0x0101;
inline constexpr uint16_t MSG_CLOSEDSREQ = 0x0102;
inline constexpr uint16_t MSG_CLOSEDSOK = 0x0103;
inline constexpr uint16_t MSG_OPENDSM = 0x0301;
inline constexpr uint16_t MSG_CLOSEDSM = 0x0302;
inline constexpr uint16_t MSG_OPENDS = 0x0401;
inline constexpr uint16_t MSG_CLOSEDS = 0x0402;
inline constexpr uint16_t MSG_USERSELECT = 0x0403;
inline constexpr uint16_t MSG_DISABLEDS = 0x0501;
inline constexpr uint16_t MSG_ENABLEDS = 0x0502;
inline constexpr uint16_t MSG_PROCESSEVENT = 0x0601;
inline constexpr uint16_t MSG_ENDXFER = 0x0701;
inline constexpr uint16_t TWRC_SUCCESS = 0;
inline constexpr uint16_t TWRC_FAILURE = 1;
inline constexpr uint16_t TWRC_CANCEL = 3;
inline constexpr uint16_t TWRC_DSEVENT = 4;
inline constexpr uint16_t TWRC_NOTDSEVENT = 5;
inline constexpr uint16_t TWRC_XFERDONE = 6;

// The message each transferred image reaches the target window with: wParam is the image handle of the
// native transfer (a packed device-independent bitmap), 0 when the transfer gave no image.
inline constexpr uint32_t WM_TWAIN_IMAGE = WM_USER + 1;

// ---- Client state (engine globals) -----------------------------------------------------------------------
struct VzTwainState {
    void* library = nullptr;          // the loaded manager library, or none
    DSMENTRYPROC entry = nullptr;     // its DSM_Entry
    bool managerOpen = false;         // after a successful MSG_OPENDSM
    bool sourceOpen = false;          // after a successful MSG_OPENDS
    bool sourceEnabled = false;       // after a successful MSG_ENABLEDS
    TW_IDENTITY appIdentity;          // origin of every call
    TW_IDENTITY sourceIdentity;       // the source the user chose
    // Where the manager is looked for before the system's library path; empty: the engine folder.
    std::u16string libraryFolder;
    // Tests: a manager entry used in place of loading the library.
    DSMENTRYPROC testEntry = nullptr;

    // Back to the state at library load (tests); unloads nothing.
    void Reset();
};

VzTwainState& TwainState();

// The identity this application presents to the manager.
TW_IDENTITY TwainApplicationIdentity();

// Loads and opens the manager when it is not open, lets the user select a source, opens it and enables it
// with its own user interface. Without the manager library: an error message box owned by `parent`
// ("The file libtwaindsm.so is not found") and nothing else. Afterwards TwainState().sourceOpen tells the
// caller whether to wait for images.
void TwainAcquire(HWND parent);
// Gives a window message to the open source; transfers the images when the source has them ready (each
// one sent to `target` as WM_TWAIN_IMAGE). True when the message was the source's.
bool TwainProcessEvent(void* message, HWND target);
// Disables the source; when that succeeds closes the source and then the manager.
void TwainDisableAndClose();
bool TwainCloseSource();
bool TwainCloseManager(HWND window);
