// The photo record: the engine image record it wraps, the camera metadata read from the photo file (checked
// against what exiftool reads from the same file), the summary and the metadata record stored in the engine.

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "photo_fixture.h"

namespace photo_record_test {

using photo_test::ExifNumber;
using photo_test::MakeJpeg;
using photo_test::PhotoTest;
using photo_test::RunExiftool;
using photo_test::WriteTags;

QString Description(HANDLE record) {
    const char16_t* p = vzPropGetStr(record, VZ_PROP_TREC_DESCR);
    return p ? QString::fromUtf16(p) : QStringLiteral("<null>");
}

// A value of the summary: the line that starts with the label, without it.
QString SummaryValue(const QStringList& memo, const QString& label) {
    for (const QString& line : memo)
        if (line.startsWith(label))
            return line.mid(label.size());
    return QStringLiteral("<missing>");
}

struct Hemisphere {
    const char* latRef;
    const char* lonRef;
    double lat;
    double lon;
};

class PhotoRecordTest : public PhotoTest {};

// In every hemisphere the record reads what exiftool reads: maker, model, date, focal lengths, and the GPS
// position in signed decimal degrees (exiftool's -n values are signed the same way).
TEST_F(PhotoRecordTest, MetadataMatchesExiftoolInEveryHemisphere) {
    const Hemisphere cases[] = {
        {"N", "E", 48.858370, 2.294481}, {"N", "W", 40.689247, 74.044502},
        {"S", "E", 33.856784, 151.215297}, {"S", "W", 22.951916, 43.210487},
        {"N", "E", 0.0, 0.0}, {"S", "W", 89.999, 179.999}};
    int n = 0;
    for (const Hemisphere& c : cases) {
        SCOPED_TRACE(std::string(c.latRef) + c.lonRef + std::to_string(n));
        const QString file = MakeJpeg(Path(QStringLiteral("gps%1.jpg").arg(n)), 64, 48);
        WriteTags(file, {QStringLiteral("-Make=Canon"), QStringLiteral("-Model=EOS 5D Mark IV"),
                         QStringLiteral("-FocalLength=24.5"), QStringLiteral("-FocalLengthIn35mmFormat=35"),
                         QStringLiteral("-ExposureTime=0.004"), QStringLiteral("-ModifyDate=2024:05:06 07:08:09"),
                         QStringLiteral("-Orientation#=6"),
                         QStringLiteral("-GPSLatitude=%1").arg(c.lat, 0, 'f', 6),
                         QStringLiteral("-GPSLatitudeRef=%1").arg(QLatin1String(c.latRef)),
                         QStringLiteral("-GPSLongitude=%1").arg(c.lon, 0, 'f', 6),
                         QStringLiteral("-GPSLongitudeRef=%1").arg(QLatin1String(c.lonRef))});
        cImage photo;
        ASSERT_NE(photo.Add(drawing, QStringLiteral("photo%1").arg(n), file), nullptr);
        QStringList memo;
        photo.InfoReduite(memo);
        const QStringList exif = photo_test::ExifNumbers(
            file, {"Make", "Model", "ModifyDate", "FocalLength", "FocalLengthIn35mmFormat", "GPSLatitude",
                   "GPSLongitude"});
        EXPECT_EQ(photo.Fabricant, exif[0]);
        EXPECT_EQ(photo.Modele, exif[1]);
        EXPECT_EQ(photo.Date, exif[2]);
        EXPECT_DOUBLE_EQ(photo.GetDblFocale(), exif[3].toDouble());
        EXPECT_DOUBLE_EQ(photo.GetDblFocale35(), exif[4].toDouble());
        EXPECT_EQ(photo.Vitesse, QStringLiteral("1/250 sec"));
        EXPECT_EQ(photo.LatitudeRef, QLatin1String(c.latRef));
        EXPECT_EQ(photo.LongitudeRef, QLatin1String(c.lonRef));
        // The library writes the seconds with two decimals: 0.005" is 1.4e-6 degrees.
        const double lat = exif[5].toDouble();
        const double lon = exif[6].toDouble();
        EXPECT_NEAR(photo.LatitudeDeg(), lat, 2e-6);
        EXPECT_NEAR(photo.LongitudeDeg(), lon, 2e-6);
        EXPECT_EQ(lat < 0, c.latRef[0] == 'S' && c.lat != 0.0);
        // The summary shows the same numbers followed by the degree sign.
        EXPECT_NEAR(SummaryValue(memo, QStringLiteral("Latitude  : ")).chopped(1).toDouble(), lat, 2e-6);
        EXPECT_NEAR(SummaryValue(memo, QStringLiteral("Longitude : ")).chopped(1).toDouble(), lon, 2e-6);
        ++n;
    }
}

// The fourteen summary lines with their exact labels, the size read from the engine, and the metadata
// record written as the image record's description.
TEST_F(PhotoRecordTest, SummaryLinesAndStoredRecord) {
    const QString file = MakeJpeg(Path(QStringLiteral("summary.jpg")), 120, 80);
    WriteTags(file, {QStringLiteral("-Make=NIKON CORPORATION"), QStringLiteral("-Model=NIKON D750"),
                     QStringLiteral("-FocalLength=5.4"), QStringLiteral("-FocalLengthIn35mmFormat=28"),
                     QStringLiteral("-ExposureTime=0.5"), QStringLiteral("-ModifyDate=2023:12:31 23:59:58"),
                     QStringLiteral("-GPSLatitude=48.5"), QStringLiteral("-GPSLatitudeRef=N"),
                     QStringLiteral("-GPSLongitude=2.25"), QStringLiteral("-GPSLongitudeRef=W")});
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QStringLiteral("summary"), file), nullptr);
    EXPECT_EQ(photo.GetFileName(), file);
    EXPECT_EQ(photo.GetWPix(), 120);
    EXPECT_EQ(photo.GetHPix(), 80);
    EXPECT_GE(photo.GetSize(), 120 * 80 * 3);
    EXPECT_NE(photo.GetBits(), nullptr);

    QStringList memo{QStringLiteral("before")};
    photo.InfoReduite(memo);
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    const QStringList expected{QStringLiteral("before"),
                               QStringLiteral("Fichier : summary.jpg"),
                               QStringLiteral("Rep     : ") + folder,
                               QStringLiteral("Date \t : 2023:12:31 23:59:58"),
                               QStringLiteral("Appareil : NIKON CORPORATION"),
                               QStringLiteral("Modele   : NIKON D750"),
                               QStringLiteral("No Série : "),
                               QStringLiteral("Largeur  : 120"),
                               QStringLiteral("Hauteur  : 80"),
                               QStringLiteral("Focale   : 5.4 mm"),
                               QStringLiteral("f 35mm   : 28 mm"),
                               QStringLiteral("Vitesse  : 1/2 sec"),
                               QString(),
                               QStringLiteral("Longitude : -2.25°"),
                               QStringLiteral("Latitude  : 48.5°")};
    EXPECT_EQ(memo, expected);
    EXPECT_EQ(Description(photo.hTab),
              QStringLiteral("2023:12:31 23:59:58|NIKON CORPORATION|NIKON D750||5.4 mm|28 mm|1/2 sec|2:15:0.00|48:30:0.00|"));

    // A second summary reads nothing from the file: retagging the file changes nothing until Add.
    WriteTags(file, {QStringLiteral("-Make=Other"), QStringLiteral("-GPSLatitude=10")});
    QStringList again{QStringLiteral("before")};
    photo.InfoReduite(again);
    EXPECT_EQ(again, expected);
    vzPropPutStr(photo.hTab, VZ_PROP_TREC_DESCR, u"changed");
    again.clear();
    photo.InfoReduite(again);
    EXPECT_EQ(Description(photo.hTab).section(QLatin1Char('|'), 1, 1), QStringLiteral("NIKON CORPORATION"));

    // Add sets the metadata back to "not read": the next summary reads the retagged file.
    cImage other = photo;
    ASSERT_NE(other.Add(drawing, QStringLiteral("summary2"), file), nullptr);
    again.clear();
    other.InfoReduite(again);
    EXPECT_EQ(other.Fabricant, QStringLiteral("Other"));
    EXPECT_EQ(other.Latitude, QStringLiteral("10:0:0.00"));
    EXPECT_EQ(photo.Fabricant, QStringLiteral("NIKON CORPORATION"));  // the copy has texts of its own
}

// A photo without metadata: empty values, zero positions, a record of nine separators; it is read again at
// every summary since it has no maker.
TEST_F(PhotoRecordTest, PhotoWithoutMetadata) {
    const QString file = MakeJpeg(Path(QStringLiteral("bare.jpg")), 32, 16);
    ASSERT_EQ(RunExiftool({QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-Make"), file}), QString());
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QString(), file), nullptr);
    QStringList memo;
    photo.InfoReduite(memo);
    ASSERT_EQ(memo.size(), 14);
    for (int line : {2, 3, 4, 5, 8, 9, 10})
        EXPECT_TRUE(memo[line].endsWith(QStringLiteral(": "))) << memo[line].toStdString();
    EXPECT_EQ(memo[6], QStringLiteral("Largeur  : 32"));
    EXPECT_EQ(memo[12], QStringLiteral("Longitude : 0°"));
    EXPECT_EQ(memo[13], QStringLiteral("Latitude  : 0°"));
    EXPECT_EQ(Description(photo.hTab), QStringLiteral("|||||||||"));
    EXPECT_EQ(photo.GetDblFocale(), 0.0);

    // Without a maker the file is read again: a maker written since shows at the next summary.
    WriteTags(file, {QStringLiteral("-Make=Late")});
    memo.clear();
    photo.InfoReduite(memo);
    EXPECT_EQ(memo[3], QStringLiteral("Appareil : Late"));

    // The full dump of a photo without metadata lists the nine headings only.
    const QString bare2 = MakeJpeg(Path(QStringLiteral("bare2.jpg")), 8, 8);
    cImage plain;
    ASSERT_NE(plain.Add(drawing, QStringLiteral("bare2"), bare2), nullptr);
    QStringList dump{QStringLiteral("old line")};
    plain.InfoImage(dump);
    EXPECT_EQ(dump, QStringList({"MAIN", "COMMENTS", "EXIF", "GPS", "MAKERNOTE", "INTEROP", "IPTC", "XMP",
                                 "GEOTIFF"}));
    EXPECT_EQ(plain.dib, nullptr);
}

// The full dump: every tag under its model heading as "id : key - description ==> value"; the orientation
// tag carries the number exiftool reads.
TEST_F(PhotoRecordTest, FullDumpListsEveryTag) {
    const QString file = MakeJpeg(Path(QStringLiteral("dump.jpg")), 40, 30);
    WriteTags(file, {QStringLiteral("-Make=Canon"), QStringLiteral("-Orientation#=8"),
                     QStringLiteral("-GPSLatitude=1.5"), QStringLiteral("-GPSLatitudeRef=S"),
                     QStringLiteral("-FocalLength=50")});
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QStringLiteral("dump"), file), nullptr);
    QStringList dump;
    photo.InfoImage(dump);
    const int main = dump.indexOf(QStringLiteral("MAIN"));
    const int exif = dump.indexOf(QStringLiteral("EXIF"));
    const int gps = dump.indexOf(QStringLiteral("GPS"));
    ASSERT_EQ(main, 0);
    ASSERT_LT(exif, gps);
    const auto line = [&](int from, int to, const QString& start) {
        for (int i = from + 1; i < to; ++i)
            if (dump[i].startsWith(start))
                return dump[i];
        return QStringLiteral("<missing>");
    };
    EXPECT_TRUE(line(main, exif, QStringLiteral("271 : Make - ")).endsWith(QStringLiteral(" ==> Canon")));
    EXPECT_EQ(ExifNumber(file, QStringLiteral("Orientation")), QStringLiteral("8"));
    EXPECT_TRUE(line(main, exif, QStringLiteral("274 : Orientation - ")).endsWith(QStringLiteral(" ==> left side, bottom")));
    EXPECT_TRUE(line(gps, dump.size(), QStringLiteral("1 : GPSLatitudeRef - ")).endsWith(QStringLiteral(" ==> S")));
    EXPECT_TRUE(line(exif, gps, QStringLiteral("37386 : FocalLength - ")).endsWith(QStringLiteral(" ==> 50.0 mm")));
    // The dump changes neither the stored texts nor the engine record.
    EXPECT_TRUE(photo.Fabricant.isEmpty());
    EXPECT_EQ(Description(photo.hTab), QString());
}

// Damaged and absurd metadata loads without a crash; the record keeps what the library could read.
TEST_F(PhotoRecordTest, DamagedAndAbsurdMetadataLoadWithoutCrash) {
    // EXIF block overwritten: the bytes after the APP1 header are garbage.
    const QString damaged = MakeJpeg(Path(QStringLiteral("damaged.jpg")), 64, 48);
    WriteTags(damaged, {QStringLiteral("-Make=Canon"), QStringLiteral("-Model=X"), QStringLiteral("-GPSLatitude=5"),
                        QStringLiteral("-GPSLatitudeRef=N"), QStringLiteral("-FocalLength=10")});
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const int app1 = bytes.indexOf("Exif");
        ASSERT_GT(app1, 0);
        for (int i = app1 + 10; i < app1 + 120 && i < bytes.size(); ++i)
            bytes[i] = char(0xFF - (i * 37) % 256);
        f.seek(0);
        f.write(bytes);
    }
    // Absurd values: huge and tiny numbers, out-of-range coordinates, a very long maker, non-ASCII text.
    const QString absurd = MakeJpeg(Path(QStringLiteral("absurd.jpg")), 64, 48);
    WriteTags(absurd, {QStringLiteral("-Make=") + QString(3000, QLatin1Char('M')), QStringLiteral("-Model=Caméra été"),
                       QStringLiteral("-FocalLength=1e30"), QStringLiteral("-ExposureTime=1e-30"),
                       QStringLiteral("-GPSLatitude=1000.5"), QStringLiteral("-GPSLatitudeRef=N"),
                       QStringLiteral("-GPSLongitude#=0 0 0"), QStringLiteral("-GPSLongitudeRef=X")});
    // Truncated file: the header and the start of the EXIF only.
    const QString truncated = MakeJpeg(Path(QStringLiteral("truncated.jpg")), 64, 48);
    WriteTags(truncated, {QStringLiteral("-Make=Canon")});
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(60));
    }

    int n = 0;
    for (const QString& file : {damaged, absurd, truncated}) {
        SCOPED_TRACE(file.toStdString());
        cImage photo;
        photo.Add(drawing, QStringLiteral("bad%1").arg(n++), file);  // the engine may refuse the truncated file
        QStringList memo, dump;
        photo.InfoReduite(memo);
        photo.InfoImage(dump);
        EXPECT_EQ(memo.size(), 14);
        EXPECT_EQ(dump.size() >= 9, true);
        EXPECT_TRUE(std::isfinite(photo.LatitudeDeg()));
        EXPECT_TRUE(std::isfinite(photo.GetDblFocale()));
        EXPECT_EQ(photo.dib, nullptr);
    }
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QStringLiteral("absurd2"), absurd), nullptr);
    QStringList memo;
    photo.InfoReduite(memo);
    // The library writes at most 511 characters of a tag.
    EXPECT_EQ(photo.Fabricant.size(), 511);
    EXPECT_TRUE(ExifNumber(absurd, QStringLiteral("Make")).startsWith(photo.Fabricant));
    EXPECT_EQ(photo.Modele, QStringLiteral("Caméra été"));
    EXPECT_NEAR(photo.LatitudeDeg(), ExifNumber(absurd, QStringLiteral("GPSLatitude")).toDouble(), 1e-9);
    EXPECT_EQ(photo.LatitudeDeg(), 1000.5);
    EXPECT_LT(photo.LongitudeDeg(), 0.5);  // an unknown reference counts as west
}

// Add under a name the drawing's image table holds already leaves the record without engine record, and
// a record without engine record answers zeros.
TEST_F(PhotoRecordTest, AddWithExistingNameAndEmptyRecord) {
    const QString file = MakeJpeg(Path(QStringLiteral("a.jpg")), 16, 16);
    cImage first, second;
    ASSERT_NE(first.Add(drawing, QStringLiteral("Photo"), file), nullptr);
    EXPECT_EQ(second.Add(drawing, QStringLiteral("PHOTO"), file), nullptr);
    EXPECT_EQ(second.hTab, nullptr);
    EXPECT_EQ(second.GetWPix(), 0);
    EXPECT_EQ(second.GetFileName(), QString());
    QStringList memo;
    second.InfoReduite(memo);
    EXPECT_EQ(memo.size(), 14);
    EXPECT_EQ(memo[0], QStringLiteral("Fichier : "));

    // A missing photo file: no pixels, no metadata, the summary still has its fourteen lines.
    cImage missing;
    missing.Add(drawing, QStringLiteral("missing"), Path(QStringLiteral("none.jpg")));
    EXPECT_EQ(missing.GetWPix(), 0);
    memo.clear();
    missing.InfoReduite(memo);
    ASSERT_EQ(memo.size(), 14);
    EXPECT_EQ(memo[3], QStringLiteral("Appareil : "));

    // The wrapping constructor and copies share the engine record.
    cImage wrapped(first.hTab);
    EXPECT_EQ(wrapped.eType, 6);
    EXPECT_EQ(wrapped.GetWPix(), 16);
    cImage copy;
    copy = wrapped;
    EXPECT_EQ(copy.hTab, first.hTab);
}

}  // namespace photo_record_test
