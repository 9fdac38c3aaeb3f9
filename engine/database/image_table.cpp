/*
 * Keeps a drawing's pictures as named records: finds and reads their files, takes pixels from the
 * host, writes and reads them in the drawing file and exchanges them as properties. Records that
 * load the same unchanged file share one picture through an engine-wide list of weak references,
 * so pixels must be detached from that list, and copied when shared, before they are written. The
 * record flags steer the rest: IMG_RAW and IMG_EMBED stop a reload from disk and choose what is
 * saved. pictureSerial goes up when a picture is replaced, dropped or written through a property.
 * The table settles a free name before it appends a record.
 */
#include "database/image_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "foundation/compression.h"
#include "foundation/file_search.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace {

// Image record properties.
enum : int32_t {
    VZ_PROP_IMAGE_FILENAME = 4401,
    VZ_PROP_IMAGE_SIZE = 4402,
    VZ_PROP_IMAGE_WPIX = 4403,
    VZ_PROP_IMAGE_HPIX = 4405,
    VZ_PROP_IMAGE_BITSPERPIXEL = 4407,
    VZ_PROP_IMAGE_NOPALETTE = 4408,
    VZ_PROP_IMAGE_EMBED = 4409,
    VZ_PROP_IMAGE_RAW = 4410,
    VZ_PROP_IMAGE_PALETTE = 4411,
    VZ_PROP_IMAGE_BITS = 4412,
    VZ_PROP_IMAGE_DIB = 4413,
    VZ_PROP_IMAGE_DAMAGED = 4414,
    VZ_PROP_IMAGE_LIBMESSAGES = 4415,
    VZ_PROP_IMAGE_LIBMESSAGE = 4416,
};

// Base of the names of records added without one.
constexpr char16_t kUnnamedBase[] = u"Image";
// zlib packs at most about 1032:1, so a packed block cannot honestly claim more than this many times its size.
constexpr uint64_t kMaxInflateRatio = 1100;

// One hook and one picture list for the whole process, so records of different drawings can share
// the picture of a file.
CameraPictureHook g_cameraPicture;
LoadedPictures g_loadedPictures;

}  // namespace

CameraPictureHook& EngineCameraPicture() { return g_cameraPicture; }
LoadedPictures& EngineLoadedPictures() { return g_loadedPictures; }

// ---- LoadedPictures ------------------------------------------------------------------------------------

bool LoadedPictures::Describe(const std::u16string& path, Entry& out) {
    // Records which file the path leads to (device and inode) and its state (size and modification
    // time). Two paths to one file, for instance through a symbolic link, therefore give the same
    // values. Folders and other things that are not regular files are refused.
    struct stat st {};
    out.path = ToNativePath(path);
    if (::stat(out.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    out.size = static_cast<uint64_t>(st.st_size);
    out.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    out.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return true;
}

// The list holds weak references only, so it never keeps a picture in memory. The returned pointer
// is a strong one: the caller has to store it, or the picture may go as soon as the last record
// lets go of it.
std::shared_ptr<CQyDib> LoadedPictures::Find(const Entry& file) {
    // Entries whose pictures went are dropped on the way.
    std::erase_if(entries, [](const Entry& e) { return e.picture.expired(); });
    for (const Entry& e : entries)
        if (e.SameFile(file))
            return e.picture.lock();
    return nullptr;
}

void LoadedPictures::Add(Entry file, const std::shared_ptr<CQyDib>& picture) {
    // An older entry for the same file goes out first, so one file has at most one entry and Find
    // cannot return a picture that a later read has replaced.
    std::erase_if(entries, [&](const Entry& e) { return e.picture.expired() || e.SameFile(file); });
    file.picture = picture;
    entries.push_back(std::move(file));
}

// Stops later loads from sharing this picture; records that already hold it keep it. Null does
// nothing, and entries whose pictures are gone are swept out in the same pass.
void LoadedPictures::Forget(const CQyDib* picture) {
    if (picture)
        std::erase_if(entries, [&](const Entry& e) {
            const std::shared_ptr<CQyDib> p = e.picture.lock();
            return !p || p.get() == picture;
        });
}

// ---- VzDbImage ---------------------------------------------------------------------------------------

VzDbImage::VzDbImage(VzDrawing* drawing, std::u16string_view name) : VzDbTableRecord(drawing, kVzRecImage) {
    // A constructor cannot report a refused name, so AddFromFile tests the path with FileNameFits
    // before it builds the record.
    SetFileName(name);
}

// A record with IMG_NOTOWNER never gets a picture (every way of giving it one refuses, and a record read
// from a file clears the flag), so the record frees only what it holds itself.
VzDbImage::~VzDbImage() = default;

// Gives a picture that this record alone holds, ready to be changed. With two records on one file
// the use count is 2: this one gets a copy and the other keeps the old pixels. Null when there is
// no picture or the copy fails; the shared picture is then still in place and unchanged.
CQyDib* VzDbImage::PictureForWriting() {
    if (!picture)
        return nullptr;
    // The list's weak reference does not show in use_count, so the entry has to be removed
    // explicitly. Otherwise a sole holder would change the pixels in place and a later Load of the
    // file would be given the changed picture.
    if (pictureOfFile) {
        EngineLoadedPictures().Forget(picture.get());
        pictureOfFile = false;
    }
    if (picture.use_count() > 1) {
        auto own = std::make_shared<CQyDib>();
        if (!own->Copy(*picture))
            return nullptr;
        picture = std::move(own);
    }
    return picture.get();
}

// For pointers handed to the host, which may write through them: the picture leaves the list so
// that later loads read the file afresh. No copy is made here, unlike in PictureForWriting.
CQyDib* VzDbImage::PictureForHost() {
    if (pictureOfFile) {
        EngineLoadedPictures().Forget(picture.get());
        pictureOfFile = false;
    }
    return picture.get();
}

// Always returns a record. With a null or invalid source, or a failed copy, it simply has no
// picture and neither flag; ImportFrom relies on this to get an empty record to fill.
VzDbImage* VzDbImage::ConstructFromPicture(VzDrawing* drawing, const CQyDib* source) {
    auto* record = new VzDbImage(drawing);
    if (source && source->IsValid()) {
        auto copy = std::make_unique<CQyDib>();
        if (copy->Copy(*source)) {
            record->picture = std::move(copy);
            record->flags |= IMG_HASSOURCE | IMG_LOADED;
            ++record->pictureSerial;
        }
    }
    return record;
}

bool VzDbImage::SetFileName(std::u16string_view name) {
    if (!FileNameFits(name))
        return false;
    fileName = UpToTerminator(name);
    return true;
}

// Switching on needs IMG_LOADED and is otherwise ignored without notice, so a record made by
// AddFromPixels, which carries only IMG_RAW, cannot be switched to embedding.
void VzDbImage::SetEmbed(bool on) {
    if (!on)
        flags &= ~IMG_EMBED;
    else if (flags & IMG_LOADED)
        flags |= IMG_EMBED;
}

void VzDbImage::SetChanged(bool on) { flags = on ? (flags | IMG_CHANGED) : (flags & ~IMG_CHANGED); }

bool VzDbImage::IsCurrent() const {
    const VzDrawing* d = GetDrawing();
    return d && d->Images().GetCurrent() == this;
}

bool VzDbImage::SetPicture(const CQyDib& source) {
    if (flags & IMG_NOTOWNER)
        return false;
    // The copy is made aside and moved in only when it succeeded, so a failure leaves the old
    // picture, flags and serial as they were.
    auto copy = std::make_unique<CQyDib>();
    if (!copy->Copy(source))
        return false;
    picture = std::move(copy);
    flags |= IMG_CHANGED;
    ++pictureSerial;
    return true;
}

// Takes the picture without copying its pixels. The argument is passed by value, so a refused
// picture is freed on return and the caller does not get it back.
bool VzDbImage::AdoptPicture(std::unique_ptr<CQyDib> source) {
    if ((flags & IMG_NOTOWNER) || !source || !source->IsValid())
        return false;
    picture = std::move(source);
    flags |= IMG_CHANGED;
    ++pictureSerial;
    return true;
}

// Both flags must be set: a record whose file was found but could not be read has IMG_HASSOURCE
// alone and is refused. That flag stays set after unloading, so a second call fails on the missing
// IMG_LOADED.
bool VzDbImage::Unload() {
    if ((flags & IMG_NOTOWNER) || (flags & (IMG_HASSOURCE | IMG_LOADED)) != (IMG_HASSOURCE | IMG_LOADED))
        return false;
    // Without its picture the record has nothing to embed any more.
    flags &= ~(IMG_LOADED | IMG_EMBED);
    picture.reset();
    ++pictureSerial;
    flags |= IMG_CHANGED;
    return true;
}

void VzDbImage::CopyFrom(const VzDbImage& other) {
    // Copying onto itself would reset the picture below before it could be read.
    if (&other == this)
        return;
    CopyCommon(other);
    flags &= ~IMG_NOTOWNER;  // the copy owns what it holds
    fileName = other.fileName;
    width = other.width;
    height = other.height;
    picture.reset();
    ++pictureSerial;
    // The pixels are copied even when the source shares its picture with other records, so the two
    // records can be changed independently afterwards.
    if (other.picture && other.picture->IsValid()) {
        auto copy = std::make_unique<CQyDib>();
        if (copy->Copy(*other.picture))
            picture = std::move(copy);
    }
    // A source without a valid picture and a failed copy end the same way: the flags must not
    // claim a picture that is not there.
    if (!picture)
        flags &= ~(IMG_LOADED | IMG_EMBED);
}

// Reads the picture again from its file. The old picture is dropped before the search, so a
// failure leaves none. The flags tell how far it got: neither set when no file was found,
// IMG_HASSOURCE alone when the file was found but not readable as a picture, both after success.
bool VzDbImage::Load() {
    if (flags & (IMG_RAW | IMG_EMBED))
        return true;  // the picture lives in memory or came from the drawing file
    if (flags & IMG_NOTOWNER)
        return false;
    flags &= ~(IMG_HASSOURCE | IMG_LOADED | IMG_EMBED | IMG_RAW);
    picture.reset();
    // The serial goes up here and again on success, so one reload adds 2. Compare it for being
    // different, not for a step of 1.
    ++pictureSerial;

    // The drawing's folder, else the program's.
    const VzDrawing* d = GetDrawing();
    const std::u16string folder =
        d && !d->GetFileName().empty() ? GetFileFolder(d->GetFileName(), false) : ProgramFolder();
    std::u16string found;
    // The search path is tried only when the stored name does not resolve against the folder.
    // Either way the file's path ends up in found, which is used from here on even when it is too
    // long to be stored.
    if (!ResolveReferencedPath(fileName, folder, found) &&
        FindFileOnSearchPath(fileName, &found, folder) == kFileNotFound)
        return false;
    flags |= IMG_HASSOURCE;
    // A path longer than the field keeps the name as it was, rather than a cut path that names nothing.
    if (found.size() <= kMaxFileName)
        fileName = found;

    // A file another record holds, unchanged since, is not read again: its picture is shared.
    LoadedPictures::Entry file;
    // The file is described before it is read. If it is changed in between, the entry carries the
    // older state, no longer matches the file, and the next Load reads it again.
    const bool described = LoadedPictures::Describe(found, file);
    std::shared_ptr<CQyDib> loaded = described ? EngineLoadedPictures().Find(file) : nullptr;
    if (!loaded) {
        // BMP files through the picture's own reader, other formats through the image library.
        loaded = std::make_shared<CQyDib>();
        if (!loaded->LoadFile(found) || !loaded->IsValid())
            return false;
        // A file that could not be described is still loaded, but for this record alone. The list
        // takes only a weak reference, so the local pointer keeps the picture alive until the
        // record takes it over.
        if (described)
            EngineLoadedPictures().Add(std::move(file), loaded);
    }
    picture = std::move(loaded);
    // Remembers that the picture may stand in the shared list, which is what makes the two
    // accessors above withdraw it before a write.
    pictureOfFile = described;
    ++pictureSerial;
    flags |= IMG_LOADED | IMG_CHANGED;
    return true;
}

// ---- file record -------------------------------------------------------------------------------------

bool VzDbImage::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    StreamWriteString(s, fileName);
    // A record whose picture is not at hand (a file not found here) keeps the size it was read with.
    const int32_t w = picture ? picture->Width() : width;
    const int32_t h = picture ? static_cast<int32_t>(picture->Rows()) : height;
    PutValue<int16_t>(s, static_cast<int16_t>(static_cast<uint16_t>(w)));
    PutValue<int16_t>(s, static_cast<int16_t>(static_cast<uint16_t>(h)));
    // IMG_RAW is tested first here and in the reader, so a record with both flags stores just the
    // depth. The two functions must keep the same order of tests, or the fields after the name
    // would be misread.
    if (flags & IMG_RAW) {
        PutValue<uint8_t>(s, static_cast<uint8_t>(picture ? picture->BitCount() : 0));
    } else if (flags & IMG_EMBED) {
        // The embedded form is the unpacked length, the packed length and the packed bytes.
        // Without a picture the first length is 0 and nothing follows it.
        const std::vector<uint8_t> bmp = picture ? picture->SaveToMemory() : std::vector<uint8_t>{};
        PutValue<uint32_t>(s, static_cast<uint32_t>(bmp.size()));
        if (!bmp.empty()) {
            // Room for data that does not compress, so that every picture can be written.
            std::vector<uint8_t> packed(bmp.size() + bmp.size() / 8 + 64);
            // A bitmap of 1,000,000 bytes gets a buffer of 1,125,064; the packed length written is
            // the n actually used, not the buffer's size.
            const int64_t n = CompressBuffer(packed.data(), packed.size(), bmp.data(), bmp.size(), kEmbedLevel);
            if (n < 0)
                return FailRecord(s);
            PutValue<uint32_t>(s, static_cast<uint32_t>(n));
            StreamWrite(s, packed.data(), static_cast<size_t>(n));
        }
    }
    return !s.error;
}

// The name and picture are cleared before the first read, so a record that fails partway does not
// keep a picture from before.
bool VzDbImage::Load(VzStream& s) {
    fileName.clear();
    picture.reset();
    ++pictureSerial;
    flags &= ~(IMG_HASSOURCE | IMG_LOADED | IMG_CHANGED);
    if (!LoadCommon(s))
        return false;
    flags &= ~(IMG_CHANGED | IMG_NOTOWNER);  // a record read from a file owns whatever it gets
    const int32_t v = RecordVersion(s);
    VzDrawing* d = GetDrawing();
    // Raises the drawing's highest id seen so far; a smaller key leaves it alone, so the order of
    // records in the file does not matter.
    if (d && d->highestIdRead < key)
        d->highestIdRead = key;

    std::u16string name;
    if (!StreamReadString(s, name, 0xFFFF))  // whatever a writer wrote reads back, whole
        return false;
    fileName = UpToTerminator(name);
    // Kept even when no pixels follow, because Save falls back on these two values while the
    // record has no picture.
    width = GetValue<int16_t>(s);
    height = GetValue<int16_t>(s);
    if (s.error)
        return false;

    if (flags & IMG_RAW) {
        const uint8_t depth = GetValue<uint8_t>(s);
        if (s.error)
            return false;
        // The pixels were not saved: a blank picture of the size and depth, for the host to fill again.
        if (width > 1 && height > 1) {
            auto blank = std::make_unique<CQyDib>();
            // A blank picture that cannot be created is not an error: the record reads on without
            // one.
            if (blank->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), depth, nullptr, false))
                picture = std::move(blank);
        }
    } else if (flags & IMG_EMBED) {
        const uint32_t unpacked = GetValue<uint32_t>(s);
        if (s.error)
            return false;
        if (unpacked == 0) {
            // Written for a record that had no picture: it reads back as one without.
            flags &= ~IMG_EMBED;
        } else {
            const uint32_t packedSize = GetValue<uint32_t>(s);
            if (s.error)
                return false;
            // Both lengths come from the file and are checked before memory is requested. A packed
            // size of 1000 allows at most 1000 * 1100 + 1024 = 1,101,024 unpacked bytes. The
            // product is formed in 64 bits, since in 32 it could wrap and let a huge length
            // through.
            if (packedSize > RecordBytesLeft(s) || uint64_t{unpacked} > uint64_t{packedSize} * kMaxInflateRatio + 1024)
                return FailRecord(s);
            // Where the input's size is unknown the length is not bounded by it: memory that cannot be had
            // fails the record rather than the load.
            std::vector<uint8_t> packed;
            try {
                packed.resize(packedSize);
            } catch (const std::bad_alloc&) {
                return FailRecord(s);
            }
            if (!StreamRead(s, packed.data(), packed.size()))
                return false;
            std::vector<uint8_t> bmp;
            try {
                bmp.resize(unpacked);
            } catch (const std::bad_alloc&) {
                return FailRecord(s);
            }
            // The data must unpack to exactly the announced length and then parse as a bitmap. The
            // picture and its flags are set only after both, so damaged data never becomes the
            // record's picture.
            const int64_t n = InflateBuffer(bmp.data(), bmp.size(), packed.data(), packed.size());
            auto embedded = std::make_unique<CQyDib>();
            if (n != static_cast<int64_t>(unpacked) || !embedded->LoadFromMemory(bmp.data(), bmp.size(), true))
                return FailRecord(s);
            picture = std::move(embedded);
            flags |= IMG_HASSOURCE | IMG_LOADED;
        }
    }
    // Versions 61 to 64 have five more bytes here. Their values are not used, but they must be
    // read past or the next record would start at the wrong place.
    if (v >= 61 && v <= 64) {
        GetValue<uint8_t>(s);
        GetValue<int32_t>(s);
    }
    return !s.error;
}

// ---- properties --------------------------------------------------------------------------------------

bool VzDbImage::GetProp(int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    // An invalid picture counts as none: sizes then read as 0, handles as null and the text as
    // empty, while the call still returns true.
    const CQyDib* p = picture && picture->IsValid() ? picture.get() : nullptr;
    switch (id) {
    case VZ_PROP_IMAGE_FILENAME:
        x.SetText(fileName);
        return true;
    case VZ_PROP_IMAGE_SIZE:
        x.intValue = p ? static_cast<int32_t>(p->ImageSize()) : 0;
        return true;
    case VZ_PROP_IMAGE_WPIX:
        x.intValue = p ? p->Width() : 0;
        return true;
    case VZ_PROP_IMAGE_HPIX:
        x.intValue = p ? static_cast<int32_t>(p->Rows()) : 0;
        return true;
    case VZ_PROP_IMAGE_BITSPERPIXEL:
        x.intValue = p ? static_cast<int32_t>(p->BitCount()) : 0;
        return true;
    case VZ_PROP_IMAGE_NOPALETTE:
        // Without a picture this answers true, the same as for a depth that has no palette
        // entries.
        x.SetBool(!p || CQyDib::PaletteEntriesOf(p->BitCount()) == 0);
        return true;
    case VZ_PROP_IMAGE_EMBED:
        x.SetBool((flags & IMG_EMBED) != 0);
        return true;
    case VZ_PROP_IMAGE_RAW:
        x.SetBool((flags & IMG_RAW) != 0);
        return true;
    case VZ_PROP_IMAGE_PALETTE:
        // The three handle properties go through PictureForHost because the host gets the record's
        // own memory, not a copy. Such a pointer lasts only as long as the picture: loading,
        // unloading or replacing it can free the memory. Writing through it does not raise
        // pictureSerial.
        x.handle = p && CQyDib::PaletteEntriesOf(p->BitCount()) != 0 ? PictureForHost()->palette.data() : nullptr;
        return true;
    case VZ_PROP_IMAGE_BITS:
        x.handle = p ? PictureForHost()->Bits() : nullptr;
        return true;
    case VZ_PROP_IMAGE_DIB:
        x.handle = p ? PictureForHost() : nullptr;
        return true;
    case VZ_PROP_IMAGE_DAMAGED:
        x.SetBool(p && p->damaged);
        return true;
    case VZ_PROP_IMAGE_LIBMESSAGES:
        // The counter is unsigned and the property signed: a count of 3,000,000,000 is reported as
        // 2,147,483,647 instead of turning negative.
        x.intValue = p ? static_cast<int32_t>(std::min<uint32_t>(p->libraryMessages, INT32_MAX)) : 0;
        return true;
    case VZ_PROP_IMAGE_LIBMESSAGE:
        x.SetText(p ? p->libraryMessage : std::u16string());
        return true;
    default:
        return GetCommonProp(id);
    }
}

bool VzDbImage::PutProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    // True only when pixels or palette are really about to be overwritten. Renaming, embedding or
    // a palette for a picture without one must not detach a shared picture, which would cost a
    // needless copy.
    const bool writes = x.handle && picture &&
                        (id == VZ_PROP_IMAGE_BITS ||
                         (id == VZ_PROP_IMAGE_PALETTE && CQyDib::PaletteEntriesOf(picture->BitCount()) != 0));
    // If the private copy cannot be made, p is null and the cases below refuse the write, so other
    // records on the same file never see a half-done change.
    CQyDib* p = picture && picture->IsValid() ? (writes ? PictureForWriting() : picture.get()) : nullptr;
    switch (id) {
    case VZ_PROP_TREC_NAME: {
        VzDrawing* d = GetDrawing();
        // Goes through the table rather than setting the name directly, so the table can check
        // membership and apply its renaming rules. A record without a drawing cannot be renamed
        // this way.
        return d && d->Images().Rename(this, x.text);
    }
    case VZ_PROP_IMAGE_FILENAME:
        return SetFileName(x.text);
    case VZ_PROP_IMAGE_EMBED:
        // Reports success even when SetEmbed ignored the request; read the property back to learn
        // whether embedding is on.
        SetEmbed(kind == kVzPropBool ? x.boolValue : x.intValue != 0);
        return true;
    case VZ_PROP_IMAGE_PALETTE: {
        const uint32_t entries = p ? CQyDib::PaletteEntriesOf(p->BitCount()) : 0;
        if (entries == 0 || !x.handle)
            return false;
        // Four bytes per entry, so 256 entries take 1024 bytes. The amount follows from the
        // picture's depth, and the host's block must hold that much.
        std::memcpy(p->palette.data(), x.handle, size_t{entries} * 4);
        ++pictureSerial;
        return true;
    }
    case VZ_PROP_IMAGE_BITS:
        if (!p || !x.handle)
            return false;
        // The length is the picture's own ImageSize, so the host must supply that many bytes, laid
        // out as the existing pixels are.
        std::memcpy(p->Bits(), x.handle, p->ImageSize());
        ++pictureSerial;
        return true;
    // Values that follow from the picture are read-only. They are listed so that they are refused
    // here instead of being passed on to the common properties.
    case VZ_PROP_IMAGE_SIZE:
    case VZ_PROP_IMAGE_WPIX:
    case VZ_PROP_IMAGE_HPIX:
    case VZ_PROP_IMAGE_BITSPERPIXEL:
    case VZ_PROP_IMAGE_NOPALETTE:
    case VZ_PROP_IMAGE_RAW:
    case VZ_PROP_IMAGE_DIB:
    case VZ_PROP_IMAGE_DAMAGED:
    case VZ_PROP_IMAGE_LIBMESSAGES:
    case VZ_PROP_IMAGE_LIBMESSAGE:
        return false;
    default:
        return SetCommonProp(id, kind);
    }
}

// ---- VzDbImageTable ----------------------------------------------------------------------------------

VzDbImageTable::VzDbImageTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecImage, drawing) {}

std::u16string VzDbImageTable::MakeUniqueName(std::u16string_view base) const {
    std::u16string prefix(base);
    prefix += u'_';
    return MakeNumberedName(prefix, 1, 99, 2);
}

// Sets the name without checking it, so callers must have made sure beforehand that it is not
// empty and not taken.
VzDbImage* VzDbImageTable::AppendNamed(VzDbImage* record, const std::u16string& name) {
    if (!AppendNew(record))
        return nullptr;
    record->SetName(name);
    return record;
}

VzDbImage* VzDbImageTable::AddFromFile(std::u16string_view name, std::u16string_view path) {
    std::u16string recordName(CutCText(name, VzDbTableRecord::kMaxName));
    // Without a name the record is called after the file's title, cut to the same limit. That name
    // must be free as well; no number is added to make it so.
    if (recordName.empty())
        recordName = CutCText(GetFileTitle(UpToTerminator(path), false), VzDbTableRecord::kMaxName);
    if (recordName.empty() || FindByName(recordName) || !VzDbImage::FileNameFits(path))
        return nullptr;
    VzDbImage* record = AppendNamed(new VzDbImage(GetDrawing(), path), recordName);
    // The result is ignored on purpose of keeping the reference: a file that is missing now still
    // leaves its record in the table, and LoadAllPictures can try again.
    if (record)
        record->Load();
    return record;
}

VzDbImage* VzDbImageTable::AddFromPixels(std::u16string_view name, int32_t width, int32_t height,
                                         int32_t bitCount, const void* pixels, bool topDown) {
    const std::u16string recordName = NameForNewPicture(name);
    // Negative values are refused before the casts below, where -1 would become 4,294,967,295.
    if (recordName.empty() || width < 0 || height < 0 || bitCount < 0)
        return nullptr;
    auto picture = std::make_unique<CQyDib>();
    if (!picture->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(bitCount),
                         pixels, topDown))
        return nullptr;
    auto* record = new VzDbImage(GetDrawing());
    record->AdoptPicture(std::move(picture));  // held once: the new pixels are the record's own
    record->width = width;
    record->height = height;
    // Assigned rather than added, which also drops the IMG_CHANGED that AdoptPicture has just set.
    // IMG_RAW keeps Load from looking for a file and clearing these pixels.
    record->flags = IMG_RAW;
    return AppendNamed(record, recordName);
}

// An empty result means refusal, either because no numbered name was available or because the name
// is taken. The test uses the cut name, so two long names that differ only beyond kMaxName
// collide.
std::u16string VzDbImageTable::NameForNewPicture(std::u16string_view name) const {
    std::u16string recordName(CutCText(name, VzDbTableRecord::kMaxName));
    if (recordName.empty())
        recordName = MakeUniqueName(kUnnamedBase);
    if (!recordName.empty() && FindByName(recordName))
        recordName.clear();
    return recordName;
}

VzDbImage* VzDbImageTable::AddFromDib(std::u16string_view name, const CQyDib* picture) {
    const std::u16string recordName = NameForNewPicture(name);
    if (recordName.empty())
        return nullptr;
    // A null or invalid picture still adds a record, one without a picture, whereas
    // AddOwnedPicture refuses it.
    return AppendNamed(VzDbImage::ConstructFromPicture(GetDrawing(), picture), recordName);
}

VzDbImage* VzDbImageTable::AddOwnedPicture(std::u16string_view name, std::unique_ptr<CQyDib> picture) {
    const std::u16string recordName = NameForNewPicture(name);
    if (recordName.empty() || !picture || !picture->IsValid())
        return nullptr;
    auto* record = new VzDbImage(GetDrawing());
    record->AdoptPicture(std::move(picture));
    record->flags = IMG_HASSOURCE | IMG_LOADED;
    return AppendNamed(record, recordName);
}

bool VzDbImageTable::Rename(VzDbImage* record, std::u16string_view name) {
    return IsMember(record) && RenameRecord(record, name);
}

VzDbImage* VzDbImageTable::ImportFrom(const VzDbImage* other) {
    if (!other)
        return nullptr;
    // A record of the same name is taken as the match without comparing pictures, so importing
    // twice returns the first import and leaves its contents alone.
    if (VzDbImage* existing = FindImage(other->GetName()))
        return existing;
    const std::u16string name = other->GetName();
    if (name.empty())
        return nullptr;
    VzDbImage* record = AppendNamed(VzDbImage::ConstructFromPicture(GetDrawing(), nullptr), name);
    if (record)
        record->CopyFrom(*other);
    return record;
}

VzDbImage* VzDbImageTable::NewRecord() {
    return static_cast<VzDbImage*>(AppendLoaded(new VzDbImage(GetDrawing())));
}

// Failed loads are passed over, so one missing file does not stop the rest. Raw and embedded
// records keep their pictures, and the first record ends up current whichever was before.
void VzDbImageTable::LoadAllPictures() {
    for (VzDbImage* r = FirstImage(); r; r = NextImage(r))
        r->Load();
    if (First())
        SetCurrent(First());
}
