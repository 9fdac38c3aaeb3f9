#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/qy_dib.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "foundation/utf_convert.h"

// Flags of image records (in the record's flags word, saved with the common part).
inline constexpr uint32_t IMG_HASSOURCE = 0x01;  // the file name was resolved, or the picture was given whole
inline constexpr uint32_t IMG_LOADED = 0x02;     // the record holds a complete picture of its own
inline constexpr uint32_t IMG_NOTOWNER = 0x04;   // the picture is not the record's own
inline constexpr uint32_t IMG_EMBED = 0x10;      // the picture is saved inside the drawing (packed BMP image)
inline constexpr uint32_t IMG_RAW = 0x20;        // made from raw pixels: only size and depth are saved
inline constexpr uint32_t IMG_CHANGED = 0x80;    // the picture changed since the record was read

// An image record (kind 6): a raster picture linked to a file, held inside the drawing, or made from pixels.
// Never a default record.
class VzDbImage : public VzDbTableRecord {
public:
    static constexpr size_t kMaxFileName = 255;
    static constexpr int kEmbedLevel = 7;  // zlib level of embedded pictures

    // A record that refers to a file (a longer name is not kept: see SetFileName); no picture.
    explicit VzDbImage(VzDrawing* drawing, std::u16string_view fileName = {});
    ~VzDbImage() override;

    // A record holding its own copy of the picture (IMG_HASSOURCE and IMG_LOADED), empty file name.
    static VzDbImage* ConstructFromPicture(VzDrawing* drawing, const CQyDib* picture);

    // --- table-record slots ---
    // The common record, the file name, width and height (low 16 bits each), then the depth (IMG_RAW) or the
    // packed BMP image (IMG_EMBED): unpacked size, packed size, packed bytes.
    bool Save(VzStream& s) const override;
    // Reads what Save writes (version 61..64 files carry five more bytes, skipped). A raw record gets a
    // blank picture of its size and depth; an embedded one its picture back. False when the stream fails
    // or an embedded picture cannot be read.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return false; }
    // 4002 (put: unique names), 4401-4414; the common record ids otherwise.
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // --- picture ---
    // Loads the picture from the file name, resolved as paths inside drawings are against the drawing's
    // folder. Raw and embedded records answer true at once; a record whose picture is not its own false.
    // BMP files are read by the picture's own reader; other formats through the image library, without
    // which they fail. A found file that cannot be read leaves the record
    // resolved (IMG_HASSOURCE, full path) without a picture, and false.
    bool Load();
    // A deep copy of the picture becomes the record's; sets IMG_CHANGED. False when it cannot be copied.
    bool SetPicture(const CQyDib& picture);
    // The picture itself becomes the record's, without a copy; sets IMG_CHANGED. False for an empty picture
    // or a record whose picture is not its own.
    bool AdoptPicture(std::unique_ptr<CQyDib> picture);
    // Counts every change of the picture (a new picture, or its pixels or palette written in place): whoever
    // keeps something made from the picture compares it to know when to make it again.
    uint64_t PictureSerial() const { return pictureSerial; }
    // Notes a change made to the picture in place.
    void TouchPicture() { ++pictureSerial; }
    // Only for a record whose own picture came from a source: drops it (IMG_LOADED cleared, IMG_CHANGED set).
    bool Unload();
    // Copies the common part, the file name, width, height and a copy of the picture.
    void CopyFrom(const VzDbImage& other);
    // At most kMaxFileName characters (up to a terminator). A longer name is refused, false, and the record
    // keeps its name: a path cut short names another file, or none.
    bool SetFileName(std::u16string_view name);
    static bool FileNameFits(std::u16string_view name) { return UpToTerminator(name).size() <= kMaxFileName; }
    const std::u16string& GetFileName() const { return fileName; }
    // True sets IMG_EMBED only while IMG_LOADED is set; false clears it.
    void SetEmbed(bool on);
    void SetChanged(bool on);
    bool IsCurrent() const;

    // The picture to read. Records that loaded the same unchanged file hold one picture between them.
    CQyDib* GetPicture() const { return picture.get(); }
    // The picture to change in place: a picture shared with other records is copied first, so that only this
    // record's changes; it then no longer stands for its file's pixels. Null without a picture or when the
    // copy cannot be made.
    CQyDib* PictureForWriting();
    // The picture whose address goes to a host (pixel and palette addresses, the picture object): the host
    // may write through them, so the picture no longer stands for its file for later loads; it is not copied.
    CQyDib* PictureForHost();
    int32_t width = 0;   // as read from the drawing file
    int32_t height = 0;

private:
    std::u16string fileName;
    std::shared_ptr<CQyDib> picture;
    bool pictureOfFile = false;  // the picture may be listed in EngineLoadedPictures as its file's
    uint64_t pictureSerial = 0;
};

// The camera's latest picture, reached through the camera module, which registers the function while its
// camera object exists. With `openDevice` only while a device is open. Null when there is none; without the
// camera module nothing is registered and there never is one.
struct CameraPictureHook {
    const CQyDib* (*picture)(bool openDevice) = nullptr;
    const CQyDib* Current(bool openDevice) const { return picture ? picture(openDevice) : nullptr; }
    void Reset() { *this = CameraPictureHook{}; }
};
CameraPictureHook& EngineCameraPicture();

// The pictures loaded from files that image records hold, by file (path, device, inode, size, change time):
// a record that loads a file another record has loaded, unchanged since, shares that record's picture
// instead of reading the file again. Only pictures that still stand for their file are kept, and only
// while a record holds them.
struct LoadedPictures {
    struct Entry {
        std::string path;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t seconds = 0, nanoseconds = 0;
        std::weak_ptr<CQyDib> picture;
        bool SameFile(const Entry& o) const {
            return path == o.path && device == o.device && inode == o.inode && size == o.size &&
                   seconds == o.seconds && nanoseconds == o.nanoseconds;
        }
    };
    std::vector<Entry> entries;

    // The file's entry (picture not set); false when the file cannot be looked at.
    static bool Describe(const std::u16string& path, Entry& out);
    std::shared_ptr<CQyDib> Find(const Entry& file);
    void Add(Entry file, const std::shared_ptr<CQyDib>& picture);
    // The picture no longer stands for its file.
    void Forget(const CQyDib* picture);
    void Reset() { entries.clear(); }
};
LoadedPictures& EngineLoadedPictures();

// The drawing's image table (kind 6). Names are unique without regard to case; new records take the
// drawing's next id and become current when the table has none.
class VzDbImageTable : public VzDbSymbolTable {
public:
    explicit VzDbImageTable(VzDrawing* drawing);

    // The first "%s_%02d" of the base and 1..99 that no record has; empty when all are taken.
    std::u16string MakeUniqueName(std::u16string_view base) const;
    // The record name is the given one (255 characters) or, when empty, the file's name without folder and
    // extension ('\' and '/' both separate). Null when a record has the name or the path is longer than
    // an image record holds (FileNameFits). The new record loads its picture.
    VzDbImage* AddFromFile(std::u16string_view name, std::u16string_view path);
    // A record holding a new picture made from the pixels (IMG_RAW); an empty name takes
    // MakeUniqueName("Image"). Null when the name is taken or no picture can be made.
    VzDbImage* AddFromPixels(std::u16string_view name, int32_t width, int32_t height, int32_t bitCount,
                             const void* pixels, bool topDown);
    // A record holding a copy of the picture; an empty name takes MakeUniqueName("Image").
    VzDbImage* AddFromDib(std::u16string_view name, const CQyDib* picture);
    // The same, the picture itself becoming the record's (no copy); null for an empty picture.
    VzDbImage* AddOwnedPicture(std::u16string_view name, std::unique_ptr<CQyDib> picture);
    // False for a record of another table or a name in use (its own included); an empty name changes nothing
    // and answers true.
    bool Rename(VzDbImage* record, std::u16string_view name);
    // VzDbSymbolTable::Remove.
    bool RemoveImage(VzDbImage* record) { return Remove(record); }
    // The record of the same name here, or a new one with the other's common part, file name, size and a
    // copy of its picture. Null for null or when it cannot be added.
    VzDbImage* ImportFrom(const VzDbImage* other);
    // Appends a blank record (no name, no id) for the drawing reader.
    VzDbImage* NewRecord();
    // Loads the picture of every record (after a drawing was read); the first record becomes current.
    void LoadAllPictures();

    VzDbImage* FirstImage() const { return static_cast<VzDbImage*>(First()); }
    VzDbImage* NextImage(const VzDbImage* r) const { return static_cast<VzDbImage*>(Next(r)); }
    VzDbImage* FindImage(std::u16string_view name) const { return static_cast<VzDbImage*>(FindByName(name)); }

private:
    // The name of a record added from a picture: the given one (255 characters), or a generated one when it
    // is empty; empty when a record has it.
    std::u16string NameForNewPicture(std::u16string_view name) const;
    // Appends the record, gives it the next id, makes it current when none and names it.
    VzDbImage* AppendNamed(VzDbImage* record, const std::u16string& name);
};
