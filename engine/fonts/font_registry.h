#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fonts/qy_font.h"
#include "foundation/live_registry.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

// The engine's font registry: the table of loaded vector fonts (the built-in ones and those the host adds),
// the list of available fonts (vector font files of the font folder and the system's TrueType/OpenType
// faces), the default system face, and the font substitution list kept in the font map file. Text styles
// and the paint functions open their fonts through OpenFontByName.

// Family tag of an available-font record handed to a host.
inline constexpr uint16_t kQyTagAvaFont = 11277;

// Kinds of available fonts.
enum : uint8_t {
    kAvaFontVector = 0,
    kAvaFontTrueType = 1,
};

// Kinds asked of FindAvailableFont.
enum : int {
    kFindAnyFont = 0,
    kFindTrueType = 1,
    kFindVector = 2,
};

// OpenFontByName answers.
enum : int {
    kFontOpened = 0,         // the font asked for
    kFontDefaultFace = 1,    // a system face standing in for a missing one
    kFontFallback = 2,       // a copy of loaded slot 0
};

// Slots of the loaded-font table.
inline constexpr int kLoadedFontSlots = 15;

// Resource ids of the built-in fonts and the files that hold them in the program's font data folder.
inline constexpr int kBuiltinFontSimplex = 101;
inline constexpr int kBuiltinFontComplex = 102;
inline constexpr int kBuiltinFontMonotxt = 103;

// One available font.
class VzAvaFont : public CQyObject {
public:
    VzAvaFont(uint64_t number, uint8_t kind, std::u16string_view name, std::u16string_view fileName,
              int32_t fileSize);
    ~VzAvaFont() override;

    // True for a live record of this kind (tag 11277).
    static bool IsAvaFont(const void* handle);

    uint8_t kind;              // kAvaFontVector or kAvaFontTrueType
    std::u16string name;       // header name or file title; the face's family name
    std::u16string fileName;   // with extension, without folder; system face files in lower case
    int32_t fileSize;          // low 32 bits of the size
    std::u16string path;       // full path of the file (system faces), used to open it
    int faceIndex = 0;         // face inside a collection file

private:
    VzLiveMark live{this, VzLiveKind::Other};
};

// One substitution of the font map: a font a drawing asks for and the font to use instead.
class VzRepFont : public CQyObject {
public:
    VzRepFont(std::u16string_view fontName, std::u16string_view replacement);
    ~VzRepFont() override;

    std::u16string fontName;
    std::u16string replacement;
};

// The engine font table: the loaded vector fonts, found by name, slot 0 ("simplex") being the fallback of
// every font look-up. A slot's font object is made when the slot is first filled and kept from then on.
struct VzFontTable {
    std::array<std::unique_ptr<CQyFont>, kLoadedFontSlots> fonts;
    int count = 0;  // used slots, 0..15
};

// The one engine-wide registry (EngineFonts()); tests make their own.
struct VzFontRegistry {
    VzFontRegistry();
    ~VzFontRegistry();
    VzFontRegistry(const VzFontRegistry&) = delete;
    VzFontRegistry& operator=(const VzFontRegistry&) = delete;

    // Back to the state after InitFontRegistry: loaded fonts freed and count 0, lists empty, no default
    // face, no map file name, record counter 0. The font folder stays.
    void Reset();

    VzFontTable loaded;
    CQyList available;                   // VzAvaFont records
    uint64_t recordCounter = 0;
    VzAvaFont* defaultFace = nullptr;    // a record of `available`, or null
    CQyList replacements;                // VzRepFont records, in file order
    std::u16string fontMapFile;          // the path given to LoadFontMapFile
    std::u16string fontFolder;           // folder scanned for vector font files
};

// The engine-wide registry, made on first use.
VzFontRegistry& EngineFonts();
// Builds the engine-wide registry's empty lists and closed fonts (or empties them) / frees it all; the
// font folder of a rebuilt registry starts empty.
void InitFontRegistry();
void FreeFontRegistry();

// ---- available fonts ----
// Rebuilds the available list: every "vzf" file of the font folder (named by its header, or by its file
// title when the header cannot be read), then the system's TrueType/OpenType faces by family. The default
// face is the family the system picks for "Arial", else the first face. Returns the number of records.
int ScanVectorFonts(VzFontRegistry& reg);
// Adds the faces of one system font entry: `valueName` may join several faces with " & "; each is
// normalised and added as a TrueType record unless one of that name exists. Returns the last face added,
// or null.
VzAvaFont* AddTrueTypeFaces(VzFontRegistry& reg, std::u16string_view valueName, std::u16string_view fileName,
                            int32_t fileSize, std::u16string_view path = {}, int faceIndex = 0);
// "Arial Bold Italic" -> "Arial": after the first blank the first "Extra Bold", "Bold" and "Italic"
// (case-sensitive) are blanked, then blanks followed by a blank or the end are dropped.
std::u16string NormalizeFaceName(std::u16string_view face);
// A name without extension: the first record of that name (without case) and kind (kFind...). A name
// with extension: the record whose file name is the title with "vzf" for "shx"/"shp", with its own
// extension for "ttf"/"ttc", or the bare title otherwise (exact comparison), of any kind.
VzAvaFont* FindAvailableFont(const VzFontRegistry& reg, std::u16string_view name, int kind);
// Opens `font` for a font name: a loaded vector font of that name (without case), a listed font (the kind
// asked first, then the other), for a system font the face the system configuration picks for the name,
// the default face, or finally a copy of loaded slot 0. Answers kFontOpened, kFontDefaultFace or
// kFontFallback. The font's bold and italic fields are used for system faces.
int OpenFontByName(const VzFontRegistry& reg, CQyFont& font, std::u16string_view name, bool windowsFont);
const VzAvaFont* GetFirstAvailableFont(const VzFontRegistry& reg);
const VzAvaFont* GetNextAvailableFont(const VzFontRegistry& reg, const VzAvaFont* record);

// ---- loaded fonts ----
// Loads a vector font into a slot: the slot already named `name` (exact comparison), else the next free
// slot. A full table refuses a new name: slot 0 holds the fallback font and is never evicted. The font is
// opened aside and takes the slot only when it opened, so a failing load leaves the table as it was. A
// non-empty name replaces the font's own. Each answers the slot's font, or null.
CQyFont* AddFontFromMemory(VzFontRegistry& reg, std::u16string_view name, const void* data, size_t size);
CQyFont* AddFontFromFile(VzFontRegistry& reg, std::u16string_view name, std::u16string_view path);
// The built-in font of a resource id (101 "simplex", 102 "complex", 103 "monotxt"), read from
// `resourceFolder`. With `replaceFirst` it goes to slot 0.
CQyFont* AddFontFromResource(VzFontRegistry& reg, std::u16string_view name, std::u16string_view resourceFolder,
                             int resourceId, bool replaceFirst);
// The file name of a built-in font's resource id, or empty for another id.
std::u16string BuiltinFontFile(int resourceId);
// Loads "simplex" (slot 0), "complex" and "monotxt" from the folder; returns how many loaded.
int LoadBuiltinFonts(VzFontRegistry& reg, std::u16string_view folder);
// Slot `index` (negative: the last used slot); null outside the used slots.
CQyFont* GetLoadedFont(const VzFontRegistry& reg, int index);
// The first used slot named exactly `name`, or null.
CQyFont* FindLoadedFont(const VzFontRegistry& reg, std::u16string_view name);

// ---- substitutions and the font map file ----
// Appends a substitution (own copies); false when either name is empty.
bool AddFontReplacement(VzFontRegistry& reg, std::u16string_view fontName, std::u16string_view replacement);
void ClearFontReplacements(VzFontRegistry& reg);
// The replacement recorded for a font name (without case), or null.
const VzRepFont* FindFontReplacement(const VzFontRegistry& reg, std::u16string_view fontName);
// Empties the substitution list, remembers the path (also when the file is missing) and reads the file
// whole: one "font;replacement" per line, the replacement being everything after the first ';' without
// further ';'; lines lacking either part, blank lines among them, are skipped. UTF-8, or Windows-1252 for
// a file that is not valid UTF-8; CR LF accepted. False when the file cannot be read.
bool LoadFontMapFile(VzFontRegistry& reg, std::u16string_view path);
// Writes the list to the remembered path ("%s;%s\n" per substitution, each name cut to 249 bytes of
// UTF-8) when the list is not empty; through a temporary file. True when written or when there was nothing
// to write.
bool SaveFontMapFile(const VzFontRegistry& reg);
