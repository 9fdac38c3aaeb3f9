// The filter texts of the engine's image open and save dialogs.
#include "service/image_library.h"

#include "service/engine_globals.h"

namespace {

// Without the library only the engine's own BMP files are offered.
constexpr char16_t kBmpOnly[] = u"Windows bitmap  (*.bmp)|*.bmp";

// The all-images pattern list is broken into four lines by runs of 31 blanks.
constexpr char16_t kAllImagesBreak[] = u"                               ";

// One entry of a dialog's list: the text the user sees and the patterns it selects, several
// patterns being joined by ';'.
struct FilterPair {
    const char16_t* description;
    const char16_t* patterns;
};

// The patterns here are repeated by hand in the all-images list of ImageOpenFilter, so a format
// added or removed must be changed in both places. Patterns are not unique: the ASCII and binary
// forms of PBM, PGM and PPM share one each.
constexpr FilterPair kOpenFormats[] = {
    {u"Windows or OS/2 Bitmap File (*.BMP)", u"*.bmp"},
    {u"Dr. Halo (*.CUT)", u"*.cut"},
    {u"DirectDraw Surface (*.DDS)", u"*.dds"},
    {u"ILM OpenEXR (*.EXR)", u"*.exr"},
    {u"Raw Fax format CCITT G3 (*.G3)", u"*.g3"},
    {u"Graphics Interchange Format (*.GIF)", u"*.gif"},
    {u"High Dynamic Range (*.HDR)", u"*.hdr"},
    {u"Windows Icon (*.ICO)", u"*.ico"},
    {u"Amiga IFF (*.IFF, *.LBM)", u"*.iff;*.lbm"},
    {u"JPEG-2000 codestream (*.J2K, *.J2C)", u"*.j2k;*.j2c"},
    {u"JPEG Network Graphics (*.JNG)", u"*.jng"},
    {u"JPEG-2000 File Format (*.JP2)", u"*.jp2"},
    {u"Independent JPEG Group (*.JPG, *.JIF, *.JPEG, *.JPE)", u"*.jpg;*.jpeg;*.jif;*.jpe"},
    {u"Commodore 64 Koala format (*.KOA)", u"*.koa"},
    {u"Multiple Network Graphics (*.MNG)", u"*.mng"},
    {u"Portable Bitmap (ASCII) (*.PBM)", u"*.pbm"},
    {u"Portable Bitmap (BINARY) (*.PBM)", u"*.pbm"},
    {u"Kodak PhotoCD (*.PCD)", u"*.pcd"},
    {u"Zsoft Paintbrush PCX bitmap format (*.PCX)", u"*.pcx"},
    {u"Portable Floatmap (*.PFM)", u"*.pfm"},
    {u"Portable Graymap (ASCII) (*.PGM)", u"*.pgm"},
    {u"Portable Graymap (BINARY) (*.PGM)", u"*.pgm"},
    {u"Macintosh PICT (*.PCT, *.PICT, *.PIC)", u"*.pct;*.pict;*.pic"},
    {u"Portable Network Graphics (*.PNG)", u"*.png"},
    {u"Portable Pixelmap (ASCII) (*.PPM)", u"*.ppm"},
    {u"Portable Pixelmap (BINARY) (*.PPM)", u"*.ppm"},
    {u"Adobe Photoshop (*.PSD)", u"*.psd"},
    {u"Sun Rasterfile (*.RAS)", u"*.ras"},
    {u"RAW camera image (*.RAW)", u"*.raw"},
    {u"Silicon Graphics SGI image format (*.SGI)", u"*.sgi"},
    {u"Truevision Targa files (*.TGA, *.TARGA)", u"*.tga;*.targa"},
    {u"Tagged Image File Format (*.TIF, *.TIFF)", u"*.tif;*.tiff"},
    {u"Wireless Bitmap (*.WBMP)", u"*.wbmp"},
    {u"X11 Bitmap Format (*.XBM)", u"*.xbm"},
    {u"X11 Pixmap Format (*.XPM)", u"*.xpm"},
};

// SaveImageFile picks the format from the path's extension, and these are the extensions
// FormatOfExtension knows. One added only here would be offered in the dialog and then refused on
// saving.
constexpr FilterPair kSaveFormats[] = {
    {u"Windows bitmap  (*.bmp)", u"*.bmp"},
    {u"Portable Network Graphics (*.PNG)", u"*.png"},
    {u"Graphics Interchange Format (*.GIF)", u"*.gif"},
    {u"JPEG (*.JPG, *.JIF, *.JPEG, *.JPE)", u"*.jpg;*.jpeg;*.jif;*.jpe"},
    {u"Tagged Image File Format (*.TIF, *.TIFF)", u"*.tif;*.tiff"},
};

// Puts the bar after each part, not between parts, so a text built with it ends in '|', while
// kBmpOnly has none at its end.
void Append(std::u16string& text, std::u16string_view part) {
    text.append(part);
    text.push_back(u'|');
}

// Asked anew on each call, so the filter texts follow the library as it is loaded and unloaded.
bool LibraryLoaded() { return EngineGlobals().imageLibrary.IsLoaded(); }

}  // namespace

std::u16string ImageOpenFilter() {
    if (!LibraryLoaded())
        return kBmpOnly;
    std::u16string text;
    Append(text, u"All image files");
    // Each piece but the last ends in ';' before the run of blanks, so the blanks fall between two
    // patterns and never split one. The last piece has neither, as Append closes the whole list
    // with a bar.
    std::u16string all = u"*.bmp;*.cut;*.dds;*.exr;*.g3;*.gif;*.hdr;*.ico;*.iff;*.lbm;";
    all += kAllImagesBreak;
    all += u"*.j2k;*.j2c;*.jng;*.jp2;*.jpg;*.jpeg;*.jif;*.jpe;*.koa;*.mng;";
    all += kAllImagesBreak;
    all += u"*.pbm;*.pcd;*.pcx;*.pfm;*.pgm;*.pct;*.pict;*.pic;*.png;*.ppm;*.psd;";
    all += kAllImagesBreak;
    all += u"*.ras;*.raw;*.sgi;*.tga;*.targa;*.tif;*.tiff;*.wbmp;*.xbm;*.xpm";
    Append(text, all);
    // Description and patterns must alternate strictly, since only their position tells them
    // apart: "All image files|*.bmp;...|Windows or OS/2 Bitmap File (*.BMP)|*.bmp|" and so on.
    for (const FilterPair& f : kOpenFormats) {
        Append(text, f.description);
        Append(text, f.patterns);
    }
    return text;
}

// Unlike the open filter this has no entry covering all formats, so Windows bitmap comes first
// with or without the library.
std::u16string ImageSaveFilter() {
    if (!LibraryLoaded())
        return kBmpOnly;
    std::u16string text;
    for (const FilterPair& f : kSaveFormats) {
        Append(text, f.description);
        Append(text, f.patterns);
    }
    return text;
}
