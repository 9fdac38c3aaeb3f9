/*
 * Wraps an engine image record and reads the camera tags of the photo file behind it. The methods
 * share one pointer, dib: a load fills it, InfoImage(Model, Key) and the getters built on it read
 * tags from it, and UnloadDib releases it, so a getter called outside that window gives an empty
 * text. InfoReduite copies the tags into the stored texts, and the focal length and position
 * conversions then work from those texts without opening the file.
 */
#include "rectify/photo.h"

#include <QByteArray>
#include <QFile>

#include <charconv>
#include <cmath>

#include "api/vizenta_ids.h"
#include "base/tools.h"
#include "base/regular_files.h"

cFreeImage* PhotoLibrary = &FreeImage;

namespace photo_text {

// A part that cannot be read counts as 0. "48:30:36" with the positive reference gives 48 + 30/60
// + 36/3600 = 48.51; with another reference, an empty one included, it gives −48.51.
double Degrees(const QString& dms, const QString& ref, const QString& positiveRef) {
    const QString colon = QStringLiteral(":");
    const double d = StrToDouble(STR(dms, 1, colon), 0.0);
    const double m = StrToDouble(STR(dms, 2, colon), 0.0);
    const double sec = StrToDouble(STR(dms, 3, colon), 0.0);
    const double value = d + m / 60.0 + sec / 3600.0;
    return ref == positiveRef ? value : -value;
}

QString General(double v) { return FloatToStrGeneral(v); }

}  // namespace photo_text

// ---- The engine image record ----

QString cImage::GetFileName() const {
    const char16_t* p = vzPropGetStr(hTab, vzapi::VZ_PROP_IMAGE_FILENAME);
    // fromUtf16 copies the characters, so the result does not depend on the engine's buffer
    // afterwards.
    return p ? QString::fromUtf16(p) : QString();
}


HANDLE cImage::Add(HANDLE Drw, const QString& Name, const QString& Fic) {
    // The empty maker text is what makes the next InfoReduite read the file; the other texts keep
    // their values until then.
    Fabricant.clear();
    dib = nullptr;
    hTab = vzDrwAddImage(Drw, reinterpret_cast<const char16_t*>(Name.utf16()),
                         reinterpret_cast<const char16_t*>(Fic.utf16()));
    return hTab;
}

// ---- Metadata ----

QString cImage::InfoImage(FREE_IMAGE_MDMODEL Model, const QString& Key) const {
    if (dib == nullptr)
        return {};
    const QByteArray key = Key.toLocal8Bit();
    FITAG* tag = nullptr;
    if (!PhotoLibrary->GetMetadata(Model, dib, key.constData(), &tag) || tag == nullptr)
        return {};
    // The library writes the text into a buffer of its own that a later TagToString call reuses,
    // so it is copied into a QString at once.
    return QString::fromLocal8Bit(PhotoLibrary->TagToString(Model, tag, nullptr));
}

FIBITMAP* cImage::LoadFile(int flags) {
    const QByteArray name = QFile::encodeName(GetFileName());
    // Cleared before the first check, so that every early return leaves dib null and the tag
    // readers give empty texts rather than those of an earlier bitmap.
    dib = nullptr;
    // The library opens the file by its name: a pipe or a device must never reach it.
    if (name.isEmpty() || !EstFichierRegulier(GetFileName()))
        return nullptr;
    // The format is recognised from the file's first bytes, not from its extension.
    const FREE_IMAGE_FORMAT format = PhotoLibrary->GetFileType(name.constData(), 0);
    if (format == FIF_UNKNOWN)
        return nullptr;
    // A format whose reader cannot leave the pixels out (GIF and a few others, which hold no camera
    // metadata) is not decoded whole for its tags.
    if ((flags & FIF_LOAD_NOPIXELS) != 0 && PhotoLibrary->pfFreeFIFSupportsNoPixels != nullptr &&
        !PhotoLibrary->FIFSupportsNoPixels(format))
        return nullptr;
    dib = PhotoLibrary->Load(format, name.constData(), flags);
    return dib;
}

void cImage::LoadForMetadata() {
    // The metadata does not need the pixels: a 50-megapixel photo is not decoded to read its tags.
    LoadFile(FIF_LOAD_NOPIXELS);
}

FIBITMAP* cImage::DibImage() { return LoadFile(0); }

FIBITMAP* cImage::GetDib() {
    // The release has to come first, because LoadFile overwrites dib without unloading what it
    // held.
    UnloadDib();
    return DibImage();
}

void cImage::UnloadDib() {
    if (dib)
        PhotoLibrary->Unload(dib);
    // Makes a second call harmless. Only this record's pointer is cleared: a copy taken while the
    // bitmap was loaded still holds the old address.
    dib = nullptr;
}

void cImage::InfoReduite(QStringList& Memo) {
    // A photo without a maker tag leaves this text empty, so its file is read again at each call.
    if (Fabricant.isEmpty()) {
        LoadForMetadata();
        Fabricant = GetFabricant();
        Date = GetDate();
        Modele = GetModele();
        NoSerie = GetNoSerie();
        Focale = GetFocale();
        Focale35 = GetFocale35();
        Vitesse = GetVitesse();
        Longitude = GetLongitude();
        Latitude = GetLatitude();
        LongitudeRef = GetLongitudeRef();
        LatitudeRef = GetLatitudeRef();
        UnloadDib();
    }

    const QString file = GetFileName();
    // "/photos/a.jpg" has its last slash at 7 and splits into "a.jpg" and "/photos/". Without a
    // slash the index is −1, which gives the whole text as the name and an empty folder.
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    Memo << QStringLiteral("Fichier : ") + file.mid(slash + 1);
    Memo << QStringLiteral("Rep     : ") + file.left(slash + 1);
    Memo << QStringLiteral("Date \t : ") + Date;
    Memo << QStringLiteral("Appareil : ") + Fabricant;
    Memo << QStringLiteral("Modele   : ") + Modele;
    Memo << QStringLiteral("No Série : ") + NoSerie;
    Memo << QStringLiteral("Largeur  : ") + QString::number(GetWPix());
    Memo << QStringLiteral("Hauteur  : ") + QString::number(GetHPix());
    Memo << QStringLiteral("Focale   : ") + Focale;
    Memo << QStringLiteral("f 35mm   : ") + Focale35;
    Memo << QStringLiteral("Vitesse  : ") + Vitesse;
    Memo << QString();
    Memo << QStringLiteral("Longitude : ") + LongitudeDegre();
    Memo << QStringLiteral("Latitude  : ") + LatitudeDegre();

    QString record;
    // The order is the record's format: each text, even an empty one, is followed by a bar, so a
    // field is known by its place alone. The two hemisphere references are not part of it.
    for (const QString* text : {&Date, &Fabricant, &Modele, &NoSerie, &Focale, &Focale35, &Vitesse, &Longitude,
                                &Latitude})
        record += *text + QLatin1Char('|');
    vzPropPutStr(hTab, vzapi::VZ_PROP_TREC_DESCR, reinterpret_cast<const char16_t*>(record.utf16()));
}

void cImage::InfoImage(QStringList& Memo) {
    LoadForMetadata();
    Memo.clear();
    static const struct {
        const char* heading;
        FREE_IMAGE_MDMODEL model;
    } kModels[] = {{"MAIN", FIMD_EXIF_MAIN},         {"COMMENTS", FIMD_COMMENTS}, {"EXIF", FIMD_EXIF_EXIF},
                   {"GPS", FIMD_EXIF_GPS},           {"MAKERNOTE", FIMD_EXIF_MAKERNOTE},
                   {"INTEROP", FIMD_EXIF_INTEROP},   {"IPTC", FIMD_IPTC},         {"XMP", FIMD_XMP},
                   {"GEOTIFF", FIMD_GEOTIFF}};
    for (const auto& m : kModels) {
        Memo << QString::fromLatin1(m.heading);
        // The heading is already written, so all nine appear even when the file could not be
        // loaded.
        if (dib == nullptr)
            continue;
        FITAG* tag = nullptr;
        FIMETADATA* search = PhotoLibrary->FindFirstMetadata(m.model, dib, &tag);
        if (search == nullptr)
            continue;
        while (tag != nullptr) {
            Memo << QString::number(PhotoLibrary->GetTagID(tag)) + QStringLiteral(" : ") +
                        QString::fromLocal8Bit(PhotoLibrary->GetTagKey(tag)) + QStringLiteral(" - ") +
                        QString::fromLocal8Bit(PhotoLibrary->GetTagDescription(tag)) + QStringLiteral(" ==> ") +
                        QString::fromLocal8Bit(PhotoLibrary->TagToString(m.model, tag, nullptr));
            // Reset so that a tag left over from the previous turn cannot be listed twice if the
            // library sets none.
            tag = nullptr;
            if (!PhotoLibrary->FindNextMetadata(search, &tag))
                break;
        }
        // Frees the search handle only; the tags found belong to the bitmap and go with it.
        PhotoLibrary->FindCloseMetadata(search);
    }
    UnloadDib();
}

double cImage::GetDblFocale() const {
    // "50 mm" gives 50: the unit after the blank is cut off before the conversion.
    return StrToDouble(STR(Focale, 1, QStringLiteral(" ")), 0.0);
}

double cImage::GetDblFocale35() const {
    return StrToDouble(STR(Focale35, 1, QStringLiteral(" ")), 0.0);
}

// The positions come from the stored texts, so InfoReduite must have filled them first.
double cImage::LongitudeDeg() const { return photo_text::Degrees(Longitude, LongitudeRef, QStringLiteral("E")); }
double cImage::LatitudeDeg() const { return photo_text::Degrees(Latitude, LatitudeRef, QStringLiteral("N")); }
QString cImage::LongitudeDegre() const { return photo_text::General(LongitudeDeg()) + QStringLiteral("°"); }
QString cImage::LatitudeDegre() const { return photo_text::General(LatitudeDeg()) + QStringLiteral("°"); }
