#pragma once

// The program's record of one photo. The photo itself lives in the engine as an image table record of a
// drawing (table kind 6); the record wraps that record's handle and adds what the rectification needs beside
// the pixels: size and file name (read from the engine) and the camera metadata of the photo file (maker,
// model, serial number, date, focal lengths, exposure time, GPS position) read through the image library.
//
// The metadata is read lazily: the eleven texts are read from the file when the summary is asked for while
// the maker text is empty. Reading them loads the file's header and metadata only, never its pixels.

#include <QString>
#include <QStringList>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/freeimage.h"
#include "rectify/table_handles.h"

// A point mapping of the resampling: (x, y, z) to (*x1, *y1, *z1); the flag is passed on. Returns non-zero
// when it wrote a result. HOMOTransCoord (rectify/homography.h) is one.
using TTransformFunc = int (*)(double x, double y, double z, double* x1, double* y1, double* z1, int flag);

// The image library the photo records read through: the program's own, replaced by tests only.
extern cFreeImage* PhotoLibrary;

// An image table record (hTab, kind 6) of a drawing.
class cImage : public cTable {
public:

    // The photo file loaded by the image library while metadata is read; null between calls. Not owned:
    // copies share it and the destructor leaves it alone.
    FIBITMAP* dib = nullptr;

    QString Date;          // EXIF "DateTime"
    QString Fabricant;     // EXIF "Make"; while empty, the metadata counts as not read yet
    QString Modele;        // EXIF "Model"
    QString NoSerie;       // maker note "InternalSerialNumber"
    QString Focale;        // EXIF "FocalLength"
    QString Focale35;      // EXIF "FocalLengthIn35mmFilm"
    QString Vitesse;       // EXIF "ExposureTime"
    QString Longitude;     // GPS "GPSLongitude"
    QString Latitude;      // GPS "GPSLatitude"
    QString LongitudeRef;  // GPS "GPSLongitudeRef"
    QString LatitudeRef;   // GPS "GPSLatitudeRef"

    static constexpr int kImageTableKind = 6;

    cImage() { eType = kImageTableKind; }
    explicit cImage(HANDLE hT) : cImage() { hTab = hT; }

    // The engine image record: the full path of the photo file, the byte size of the pixel buffer, the
    // width and height in pixels, the pixel buffer.
    QString GetFileName() const;
    int GetSize() const { return vzPropGetInt(hTab, vzapi::VZ_PROP_IMAGE_SIZE); }
    int GetWPix() const { return vzPropGetInt(hTab, vzapi::VZ_PROP_IMAGE_WPIX); }
    int GetHPix() const { return vzPropGetInt(hTab, vzapi::VZ_PROP_IMAGE_HPIX); }
    HANDLE GetBits() const { return vzPropGetHandle(hTab, vzapi::VZ_PROP_IMAGE_BITS); }

    // Puts the photo file Fic into the image table of drawing Drw under the name Name and wraps it (null
    // when a record of that name exists already). The metadata counts as not read afterwards.
    HANDLE Add(HANDLE Drw, const QString& Name, const QString& Fic);

    // One tag of the loaded bitmap as the image library writes it; empty when the tag is missing, no bitmap
    // is loaded or the library is absent.
    QString InfoImage(FREE_IMAGE_MDMODEL Model, const QString& Key) const;

    // The tags read from the loaded bitmap (not the stored texts).
    QString GetFabricant() const { return InfoImage(FIMD_EXIF_MAIN, QStringLiteral("Make")); }
    QString GetDate() const { return InfoImage(FIMD_EXIF_MAIN, QStringLiteral("DateTime")); }
    QString GetModele() const { return InfoImage(FIMD_EXIF_MAIN, QStringLiteral("Model")); }
    QString GetNoSerie() const { return InfoImage(FIMD_EXIF_MAKERNOTE, QStringLiteral("InternalSerialNumber")); }
    QString GetFocale() const { return InfoImage(FIMD_EXIF_EXIF, QStringLiteral("FocalLength")); }
    QString GetFocale35() const { return InfoImage(FIMD_EXIF_EXIF, QStringLiteral("FocalLengthIn35mmFilm")); }
    QString GetVitesse() const { return InfoImage(FIMD_EXIF_EXIF, QStringLiteral("ExposureTime")); }
    QString GetLongitude() const { return InfoImage(FIMD_EXIF_GPS, QStringLiteral("GPSLongitude")); }
    QString GetLatitude() const { return InfoImage(FIMD_EXIF_GPS, QStringLiteral("GPSLatitude")); }
    QString GetLongitudeRef() const { return InfoImage(FIMD_EXIF_GPS, QStringLiteral("GPSLongitudeRef")); }
    QString GetLatitudeRef() const { return InfoImage(FIMD_EXIF_GPS, QStringLiteral("GPSLatitudeRef")); }

    // Reads the metadata when not read yet, appends the 14-line summary to Memo and stores the metadata
    // record ("Date|Maker|Model|Serial|Focal|Focal35|Exposure|Longitude|Latitude|") as the engine record's
    // description.
    void InfoReduite(QStringList& Memo);

    // Replaces Memo with every metadata tag of the photo file, under the nine model headings.
    void InfoImage(QStringList& Memo);

    // The focal lengths as numbers (stored texts up to the first blank; 0 when unreadable).
    double GetDblFocale() const;
    double GetDblFocale35() const;

    // The GPS position in signed decimal degrees (west and south negative) from the stored texts: as a
    // number, and as text followed by "°".
    double LongitudeDeg() const;
    double LatitudeDeg() const;
    QString LongitudeDegre() const;
    QString LatitudeDegre() const;

    // ---- Pixels ----

    // Resamples the photo into the engine image record hImageDest, which has the photo's width, height and
    // bits per pixel: each destination pixel takes the nearest source pixel of the point Trans maps it to,
    // or 255 in every byte when that point lies outside the photo (or has no image). With Centre non-zero
    // the coordinates on both sides are centred: column c, row r is (c - W div 2, r - H div 2); with Centre
    // 0 no pixel is visited. Only the first 2·(W div 2) columns and 2·(H div 2) rows are written. A
    // destination that does not match the photo, or a null mapping, is left alone. Steps the open progress
    // box once per pixel. Returns 1.
    BOOL Homographie(HANDLE hImageDest, TTransformFunc Trans, BOOL Centre);
    // The extent, in source pixel indices, of the photo's four corners mapped through Trans (centred as in
    // Homographie). 1; 0 with the four results 0 when a corner has no finite image.
    BOOL CalculEtendue(TTransformFunc Trans, BOOL Centre, int& xmin, int& ymin, int& xmax, int& ymax);
    // Loads the photo file with the image library into dib (pixels included) and returns it; null when the
    // library is absent or cannot identify or read the file. A bitmap held before is not released.
    FIBITMAP* DibImage();
    // Releases the bitmap held in dib, then DibImage().
    FIBITMAP* GetDib();
    // Sets every pixel of the engine image to one colour.
    void Fill(int RValue, int GValue, int BValue);
    // Does nothing: no size or pixel changes; no bitmap.
    FIBITMAP* Resize(int Width, int Height, int Col);

private:
    // Loads the photo file with the library's load flags into dib and returns it (null when the library is
    // absent or cannot identify or read the file). A bitmap held before is not released.
    FIBITMAP* LoadFile(int flags);
    // Loads the photo file's header and metadata into dib (null when the library cannot read it).
    void LoadForMetadata();
    // Releases dib.
    void UnloadDib();
};

// Helpers of the photo record, exposed for its tests.
namespace photo_text {
// Signed decimal degrees of a "d:m:s" text: negative unless ref is exactly positiveRef.
double Degrees(const QString& dms, const QString& ref, const QString& positiveRef);
// A number in the program's general format (FloatToStrGeneral): up to 15 significant digits, '.' as the
// point, 1E20 and 5E-5 beyond the fixed range.
QString General(double v);
}  // namespace photo_text
