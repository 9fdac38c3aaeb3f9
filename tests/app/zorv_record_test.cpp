// The variable record of the rectification document: the general real form (against python's own "%.15g"),
// the integer reading, the two records of the program's documentation byte for byte, round trips of
// random documents, damaged records, and the record carried by a drawing file.

#include <gtest/gtest.h>

#include "app_engine.h"
#include "app_python.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "rectify/frame_elements.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace zorv_record_test {

using namespace vzapi;

// STR counts fields from 1 while a split list counts from 0, so the frame type is STR(s, 4, Sep())
// but element 3 of the list.
QString Sep() { return QStringLiteral("|"); }

// ---- Numbers ----------------------------------------------------------------------------------------

TEST(ZorvRecordNumbers, GeneralRealForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The values sit on both sides of the switches between the fixed and the exponent form. The
    // record has no spelling for a negative zero, a NaN or an infinity, so these become a plain
    // "0".
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {0.5, "0.5"},
        {12.35, "12.35"},
        {0.0625, "0.0625"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1.5e-7, "1.5E-7"},
        {1e20, "1E20"},
        {-1e20, "-1E20"},
        {0.0001, "0.0001"},                     // the smallest fixed magnitude
        {0.00009999, "9.999E-5"},
        {0.000099999999999999999, "0.0001"},    // rounds up into the fixed range
        {-0.00012, "-0.00012"},
        {123456789012345.0, "123456789012345"}, // 15 digits before the point: still fixed
        {1e14, "100000000000000"},
        {1e15, "1E15"},                         // 16 digits: exponent form
        {999999999999999.9, "1E15"},            // rounded to 15 digits first
        {1234567890123456.0, "1.23456789012346E15"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1e-300, "1E-300"},
        {1e300, "1E300"},
        {123.456e-10, "1.23456E-8"},
        {DBL_MAX, "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value), QString::fromLatin1(c.text)) << c.text;
}

// Python's "%.15g" picks the exponent form by the same rule (decimal exponent below -4 or at least 15 after
// rounding to 15 digits) and rounds correctly; only the exponent is spelt differently ("1e+20").
TEST(ZorvRecordNumbers, GeneralRealFormAgreesWithPython) {
    // The seed is fixed, so a failing value turns up again on the next run.
    std::mt19937_64 rng(20261215);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<uint64_t> bits;
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) {
        const double m = mantissa(rng);
        double v = m * std::pow(10.0, exponent(rng));
        // Every third value is a raw 64-bit pattern taken as a double. That reaches subnormals and
        // odd magnitudes that the product above seldom gives, but also NaN and infinity, which are
        // dropped below.
        if (i % 3 == 0) {
            const uint64_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
        }
        if (i % 2)
            v = -v;
        // Near the edges of the fixed range and on rounding boundaries.
        if (i % 7 == 0)
            v = std::nextafter(std::pow(10.0, exponent(rng) % 20), 0.0);
        // The product can overflow near 10^308, and a bit pattern may be no finite number. Python
        // prints "inf", "nan" and "-0" where the record has "0", so these values would differ
        // without being wrong; the table test covers them.
        if (std::isfinite(v) && v != 0.0)
            values.push_back(v);
    }
    std::string input;
    for (double v : values) {
        char buffer[64];
        input.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);  // exact, shortest
        input += '\n';
    }
    // Only the exponent is respelt: int() drops the plus sign and the leading zeros, so "1e+20"
    // becomes "1E20" and "1.5e-07" becomes "1.5E-7".
    const char* const script = R"(import sys
for line in sys.stdin.read().split():
    t = '%.15g' % float(line)
    if 'e' in t:
        m, e = t.split('e')
        t = m + 'E' + str(int(e))
    print(t)
)";
    // The script ends its last line with a newline too, and skipping empty parts keeps that from
    // counting as one more answer.
    const QStringList lines =
        QString::fromStdString(app_python::RunPythonText(script, input)).split('\n', Qt::SkipEmptyParts);
    // An answer that is missing would pair the later values with the wrong lines or read past the
    // list, so the counts must agree before the loop.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(values.size())) << "python3 did not answer";
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(FloatToStrGeneral(values[i]), lines[static_cast<qsizetype>(i)]) << values[i];
}

TEST(ZorvRecordNumbers, WholeIntegers) {
    struct Case {
        const char* text;
        int value;  // with the default 77
    };
    // The default stands for anything that is not wholly an optional sign and decimal digits
    // within the range of int. 2147483647 is still read, while 2147483648, one more, gives 77.
    // Blanks on either side are refused too, unlike the leading blanks of a real.
    const Case cases[] = {
        {"0", 0},          {"5", 5},           {"-3", -3},          {"+4", 4},
        {"007", 7},        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", 77}, {"-2147483649", 77}, {"99999999999999999999999", 77},
        {"", 77},          {"-", 77},          {"+", 77},           {" 3", 77},
        {"3 ", 77},        {"3.0", 77},        {"1e3", 77},         {"$1F", 77},
        {"0x1F", 77},      {"abc", 77},        {"12,5", 77},        {"--1", 77},
        {"\xd9\xa3", 77},  // an Arabic-Indic three: no decimal digit of the record
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(c.text), 77), c.value) << c.text;
    // A text of 100000 digits must end in the default like any other overflow, whatever its
    // length.
    EXPECT_EQ(StrToIntDef(QString(100000, u'9'), 77), 77);
}

// ---- Records ----------------------------------------------------------------------------------------

// A document with both frames, each on a fresh drawing of its own.
class ZorvRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_engine::StartEngineOnce(); }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so without the engine library
        // or a drawing the tests stop here and do not go on with null handles.
        ASSERT_NE(VzBinding().ghLibInst, nullptr);
        S.hDrw = vzCreateDrawing();
        D.hDrw = vzCreateDrawing();
        ASSERT_NE(S.hDrw, nullptr);
        ASSERT_NE(D.hDrw, nullptr);
        doc = std::make_unique<cZorv>();
        doc->CadS = &S;
        doc->CadD = &D;
    }

    void TearDown() override {
        doc.reset();
        // TearDown also runs after a SetUp that failed halfway, when one or both handles may still
        // be null.
        for (HANDLE h : {S.hDrw, D.hDrw})
            if (h)
                vzDeleteDrawing(h);
        // A path that was handed out but never written is no problem here: remove just returns
        // false when there is no such file.
        for (const std::filesystem::path& f : files)
            std::filesystem::remove(f);
    }

    // A description that is not set may come back as a null pointer, which counts as empty. The
    // text is copied into the QString, so the result does not depend on the engine's buffer
    // afterwards.
    static QString Description(HANDLE drw) {
        const char16_t* p = vzPropGetStr(drw, VZ_PROP_DRW_DESCR);
        return p ? QString::fromUtf16(p) : QString();
    }

    // This only makes a path and notes it for removal; the test creates the file, or leaves it
    // missing on purpose. The folder is shared by the tests of the run, and TearDown clears the
    // names used.
    std::filesystem::path TempFile(const char* name) {
        static const TempFolder dir("zorvix_record_test_");  // removed when the program ends
        files.push_back(dir.Path() / name);
        return files.back();
    }

    static QString Native(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

    cFrameCalage S{kFrameSource};
    cFrameCalage D{kFrameRectified};
    std::unique_ptr<cZorv> doc;
    std::vector<std::filesystem::path> files;
};

// The variables a record carries, for comparing two documents.
struct Values {
    int Mode, ModeAxe;
    double Coef, Dist, DistR[5], AX, AY, AZ, Echelle, P4P[8];
    QString texts[9];

    static Values Of(const cZorv& z) {
        Values v{};
        v.Mode = z.Mode;
        v.ModeAxe = z.ModeAxe;
        v.Coef = z.Coef;
        v.Dist = z.Dist;
        for (int i = 0; i < 5; ++i)
            v.DistR[i] = z.DistR[i];
        v.AX = z.AX;
        v.AY = z.AY;
        v.AZ = z.AZ;
        v.Echelle = z.Echelle;
        for (int i = 0; i < 4; ++i) {
            // The points are flattened to x, y pairs in record order: point 3 fills the places 6
            // and 7, so the last one is P4P[3].y, the record's last field.
            v.P4P[2 * i] = z.P4P[i].x;
            v.P4P[2 * i + 1] = z.P4P[i].y;
        }
        // This order is that of the record, fields 11 to 19, and SetTexts uses the same one. If
        // one list changed without the other, the texts would be compared with the wrong members.
        const QString* t[] = {&z.NoDossier, &z.Dossier, &z.Societe, &z.Adresse, &z.CPVille,
                              &z.Tel,       &z.Mail,    &z.Logo,    &z.FichierParam};
        for (int i = 0; i < 9; ++i)
            v.texts[i] = *t[i];
        return v;
    }
    // The reals in record order, Dist excluded.
    std::vector<double> Reals() const {
        std::vector<double> r = {Coef, DistR[0], DistR[1], DistR[2], DistR[3], DistR[4], AX, AY, AZ, Echelle};
        r.insert(r.end(), P4P, P4P + 8);
        return r;
    }
};

// Takes the nine texts in the order of Values::texts, so index 1 is Dossier and index 8 the
// parameter file.
void SetTexts(cZorv& z, const QString (&t)[9]) {
    QString* f[] = {&z.NoDossier, &z.Dossier, &z.Societe, &z.Adresse, &z.CPVille,
                    &z.Tel,       &z.Mail,    &z.Logo,    &z.FichierParam};
    for (int i = 0; i < 9; ++i)
        *f[i] = t[i];
}

TEST_F(ZorvRecordTest, DocumentedRecordsByteForByte) {
    cZorv& z = *doc;
    // Just the variables whose starting value matters to the expected text are set here; the
    // others are written as the constructor left them, 0 or empty.
    z.Coef = 0;
    z.Echelle = 1;
    for (gPoint& p : z.P4P)
        p = gPoint(0, 0);
    z.FichierParam = QStringLiteral("/home/anne/Zorvix/general/ZorvParam.par");  // only the name is written
    const QString first = z.SauveVariables(&S);
    EXPECT_EQ(first, QStringLiteral("ZORVIX_SOURCE|0|0|1001|0|0|0|0|0|0|||||||||ZorvParam.par|0|0|0|1|0|0|0|0|0|0|0|0|"));
    // SauveVariables does two things: it returns the record and also stores it as the description
    // of the frame's drawing.
    EXPECT_EQ(Description(S.hDrw), first);

    z.Mode = kModeQuatrePoints;
    z.ModeAxe = 1;
    z.Coef = 2.5;
    z.DistR[0] = 12.35;
    z.NoDossier = QStringLiteral("123");
    z.Dossier = QStringLiteral("Mur nord");
    z.Echelle = 0.02;
    z.P4P[0] = gPoint(0, 0);
    z.P4P[1] = gPoint(12.35, 0);
    z.P4P[2] = gPoint(12.35, 8.2);
    z.P4P[3] = gPoint(0, 8.2);
    const QString second = z.SauveVariables(&D);
    EXPECT_EQ(second, QStringLiteral("ZORVIX_DEST|5|1|1002|2.5|12.35|0|0|0|0|123|Mur nord|||||||ZorvParam.par|0|0|0|0.02|0|0|12.35|0|12.35|8.2|0|8.2|"));
    EXPECT_EQ(Description(D.hDrw), second);
    EXPECT_EQ(Description(S.hDrw), first) << "the other drawing's description stays";
}

// The user's locale writes "12,35": the record never follows it, neither Qt's default nor the C library's.
TEST_F(ZorvRecordTest, RecordIgnoresTheUsersLocale) {
    const QLocale before;
    // The C library may overwrite the returned text at the next setlocale call, so it is copied
    // before the locale is changed.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The French locale may not be installed. The test then goes on with Qt's default alone
    // changed, and a failure prints this flag to tell the two cases apart.
    const bool french = std::setlocale(LC_ALL, "fr_FR.utf8") != nullptr;
    cZorv& z = *doc;
    z.Coef = 2.5;
    z.DistR[0] = 12.35;
    z.Echelle = 1.5e-7;
    z.AX = -1234567.25;
    const QString record = z.SauveVariables(&S);
    cZorv r;
    r.ChargeVariablesSource(record);
    // Writing and reading both ran under the French settings. They are put back before the checks,
    // so that the tests that follow find the process as it was.
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    EXPECT_TRUE(record.startsWith(QStringLiteral("ZORVIX_SOURCE|0|0|1001|2.5|12.35|"))) << french;
    // These four fields are AX, AY, AZ and the scale. The pattern also shows that the thousands of
    // 1234567 are not grouped, as a French number would have them.
    EXPECT_NE(record.indexOf(QStringLiteral("|-1234567.25|0|0|1.5E-7|")), -1) << record.toStdString();
    EXPECT_EQ(r.DistR[0], 12.35);
    EXPECT_EQ(r.Echelle, 1.5e-7);
    EXPECT_EQ(r.AX, -1234567.25);
}

TEST_F(ZorvRecordTest, SourceAndRectifiedRecordsDifferInTagAndTypeOnly) {
    cZorv& z = *doc;
    z.Mode = 6;
    z.Coef = 1234.5678;
    z.AX = -12.3456789;
    z.Dossier = QStringLiteral("Façade est");
    const QString s = z.SauveVariables(&S);
    const QString d = z.SauveVariables(&D);
    ASSERT_TRUE(s.startsWith(QStringLiteral("ZORVIX_SOURCE|")));
    ASSERT_TRUE(d.startsWith(QStringLiteral("ZORVIX_DEST|")));
    EXPECT_EQ(STR(s, 4, Sep()), QStringLiteral("1001"));
    EXPECT_EQ(STR(d, 4, Sep()), QStringLiteral("1002"));
    const QStringList fs = s.split(Sep()), fd = d.split(Sep());
    ASSERT_EQ(fs.size(), 32);  // 31 fields, each followed by a separator
    ASSERT_EQ(fd.size(), 32);
    EXPECT_EQ(fs.last(), QString());
    for (int i = 0; i < 32; ++i) {
        // Index 0 is the tag and index 3 the frame type, 1001 or 1002; the other fields describe
        // the document and not the frame.
        if (i != 0 && i != 3) {
            EXPECT_EQ(fs[i], fd[i]) << "field " << i + 1;
        }
    }
}

TEST_F(ZorvRecordTest, NoFrameNoRecord) {
    EXPECT_EQ(doc->SauveVariables(nullptr), QString());
    // Without a drawing there is nowhere to store the description, but the text is still returned.
    // A null frame differs: neither tag nor type is known, so the result is empty.
    cFrameCalage bare(kFrameSource);  // no drawing: the record is built all the same
    EXPECT_TRUE(doc->SauveVariables(&bare).startsWith(QStringLiteral("ZORVIX_SOURCE|0|0|1001|")));
}

// Rounding to 15 significant digits moves a value by at most half a unit of its 15th digit: for
// v = d.ddd...·10^E (|v| >= 10^E) that is 0.5·10^(E−14) <= 5e-15·|v|. Reading the text back is correctly
// rounded (at most 2^-53 relative more). So a read-back real is within 5.2e-15 of the written one, relative;
// a value of at most 15 significant digits (every typed one) comes back exactly.
constexpr double kRoundTripRel = 5.2e-15;

// Mixes zero, very wide and everyday magnitudes, typed-looking numbers and two extremes. A negated
// zero is possible; it is written as "0" and still compares equal when read back.
double RandomReal(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 5), exponent(-300, 300), digits(1, 15);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::bernoulli_distribution negative(0.5);
    double v = 0;
    const int drawn = kind(rng);
    switch (drawn) {
    case 0: v = 0; break;
    case 1:
    case 2: {
        // The two draws stand in separate statements because the operands of one expression may be
        // evaluated in either order, which would change the values a seed gives.
        const double significand = mantissa(rng);
        const int power = exponent(rng);
        v = significand * std::pow(10.0, drawn == 1 ? power : power % 8);
        break;
    }
    case 3: {
        // At most 15 significant digits, as typed.
        std::uniform_int_distribution<long long> m(1, 999999999999999LL);
        const long long whole = m(rng);
        // The remainder keeps the last few digits of the whole number: with 4 digits drawn,
        // 123456789 becomes 6789. The text is then parsed by from_chars, which rounds correctly
        // and ignores the locale.
        const std::string significand = std::to_string(whole % static_cast<long long>(std::pow(10.0, digits(rng))));
        const std::string text = significand + "e" + std::to_string(exponent(rng) % 20);
        std::from_chars(text.data(), text.data() + text.size(), v);
        break;
    }
    case 4: v = (exponent(rng) & 1) ? 1e-300 : 1e300; break;
    default: v = std::uniform_real_distribution<double>(-1000, 1000)(rng); break;
    }
    return negative(rng) ? -v : v;
}

// Joins up to six pieces, so a text may be empty. The pieces include characters that take two
// UTF-16 units, a tab and a quote, but no separator, which would make SauveVariables refuse the
// record.
QString RandomText(std::mt19937_64& rng) {
    static const char16_t* const pieces[] = {u"Mur", u" ", u"Société", u"Zürich", u"ø", u"—", u"✓", u"😀",
                                             u"12", u"rue de l'Église", u"\t", u"\"", u"é", u"𝄞", u"_"};
    std::uniform_int_distribution<int> count(0, 6), pick(0, std::size(pieces) - 1);
    QString t;
    for (int n = count(rng); n > 0; --n)
        t += QString::fromUtf16(pieces[pick(rng)]);
    return t;
}

TEST_F(ZorvRecordTest, RandomDocumentsReadBack) {
    std::mt19937_64 rng(31);
    std::uniform_int_distribution<int> mode(-5, 10);
    bool someInexact = false;
    for (int round = 0; round < 400; ++round) {
        cZorv& z = *doc;
        // The first two rounds write the ends of the int range; the later ones stay near the real
        // modes, negative numbers included.
        z.Mode = round == 0 ? INT_MIN : round == 1 ? INT_MAX : mode(rng);
        z.ModeAxe = mode(rng);
        z.Coef = RandomReal(rng);
        for (int i = 0; i < 5; ++i)
            z.DistR[i] = RandomReal(rng);
        z.AX = RandomReal(rng);
        z.AY = RandomReal(rng);
        z.AZ = RandomReal(rng);
        z.Echelle = RandomReal(rng);
        for (gPoint& p : z.P4P) {
            // x is drawn before the call, since the arguments of a call have no fixed order and x
            // and y could otherwise trade places.
            const double x = RandomReal(rng);
            p = gPoint(x, RandomReal(rng));
        }
        QString texts[9];
        for (QString& t : texts)
            t = RandomText(rng);
        // The parameter file is stored by its name without the folder. No piece contains a slash,
        // so here the whole text is the name and must come back unchanged.
        texts[8] += QStringLiteral(".par");
        SetTexts(z, texts);
        const Values written = Values::Of(z);
        // Even rounds write the source record and odd ones the rectified record; the same parser
        // reads both.
        cFrameCalage& frame = round % 2 ? D : S;
        const QString record = z.SauveVariables(&frame);
        ASSERT_EQ(Description(frame.hDrw), record);

        cZorv fresh;
        fresh.ChargeVariablesSource(record);
        const Values read = Values::Of(fresh);
        EXPECT_EQ(read.Mode, written.Mode);
        EXPECT_EQ(read.ModeAxe, written.ModeAxe);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(read.texts[i], written.texts[i]) << record.toStdString();
        const std::vector<double> a = written.Reals(), b = read.Reals();
        for (size_t i = 0; i < a.size(); ++i) {
            // The tolerance scales with the value, so for a written zero it is 0 and the value
            // read must be exactly zero.
            EXPECT_LE(std::fabs(b[i] - a[i]), kRoundTripRel * std::fabs(a[i])) << i << " " << record.toStdString();
            someInexact |= b[i] != a[i];
        }
        EXPECT_EQ(read.Dist, read.DistR[0]);
    }
    EXPECT_TRUE(someInexact) << "15 digits do not hold every double: the tolerance is needed";
}

TEST_F(ZorvRecordTest, TypedValuesReadBackExactly) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::uniform_int_distribution<long long> m(1, 999999999999999LL);
        std::uniform_int_distribution<int> e(-40, 40);
        const std::string significand = std::to_string(m(rng));
        // The significand has at most 15 digits, which is what the general form keeps, so nothing
        // is rounded away and the comparison below can be exact. The exponent reaches both the
        // fixed and the exponent form.
        const std::string text = significand + "e" + std::to_string(e(rng));
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        doc->Echelle = v;
        doc->AZ = -v;
        cZorv fresh;
        fresh.ChargeVariablesSource(doc->SauveVariables(&S));
        ASSERT_EQ(fresh.Echelle, v) << text;
        ASSERT_EQ(fresh.AZ, -v) << text;
    }
}

// What a parse leaves in the document's variables, against a record text.
struct Damaged {
    const char* name;
    QString record;
    int Mode, ModeAxe;
    double Coef, DistR0, DistR4, AX, Echelle, P4P3y;
    const char* Dossier;
    const char* FichierParam;
};

TEST_F(ZorvRecordTest, DamagedRecordsTakeTheirDefaults) {
    const QString good = QStringLiteral(
        "ZORVIX_SOURCE|5|1|1001|2.5|12.35|2|3|4|5|123|Mur nord|Soc|Adr|CP|Tel|Mail|Logo|P.par|10|20|30|0.02|1|2|3|4|5|6|7|8|");
    QString many = good;
    for (int i = 0; i < 100000; ++i)
        many += QStringLiteral("9|");
    // The 5 is the length of "0.02|", so the cut keeps the separator after the scale. The eight
    // coordinates are then missing and read as 0.
    QString shortRecord = good.left(good.indexOf(QStringLiteral("0.02|")) + 5);  // stops after field 23
    const QString digits(100000, u'7');
    QString longField = good;
    longField.replace(QStringLiteral("|2.5|"), Sep() + digits + Sep());
    QString longFraction = good;
    // The field becomes 0.000...25 with 100000 zeros after the point, far below the smallest
    // double, and 0 is expected.
    longFraction.replace(QStringLiteral("|2.5|"), QStringLiteral("|0.") + QString(100000, u'0') + QStringLiteral("25|"));
    QString longMode = good;
    longMode.replace(QStringLiteral("SOURCE|5|"), QStringLiteral("SOURCE|") + digits + Sep());
    // The patterns include the separators so that they match whole fields in the right place.
    // "|5|" alone would also hit field 10 and field 28, whereas "|5|1|" occurs just once, at the
    // two modes.
    auto with = [&](const char* from, const char* to) {
        QString r = good;
        r.replace(QString::fromUtf8(from), QString::fromUtf8(to));
        return r;
    };

    // A field that is damaged gives its default and leaves its neighbours alone. For most numbers
    // that is 0, but for an unreadable or infinite scale it is 1. An empty or absent scale still
    // reads as 0. Fields after the 31st are ignored, and the tag is not checked, so "GARBAGE"
    // reads like the source record.
    const Damaged cases[] = {
        {"good", good, 5, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"empty", QString(), 0, 0, 0, 0, 0, 0, 0, 0, "", ""},
        {"tag only", QStringLiteral("ZORVIX_SOURCE|"), 0, 0, 0, 0, 0, 0, 0, 0, "", ""},
        {"stops after the scale", shortRecord, 5, 1, 2.5, 12.35, 5, 10, 0.02, 0, "Mur nord", "P.par"},
        {"no final separator", good.chopped(1), 5, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"100000 fields", many, 5, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"100000 digits", longField, 5, 1, 0, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"100000 decimals", longFraction, 5, 1, 0, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"100000-digit mode", longMode, 0, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"decimal comma", with("|12.35|", "|12,5|"), 5, 1, 2.5, 0, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"scale with a comma", with("|0.02|", "|0,02|"), 5, 1, 2.5, 12.35, 5, 10, 1, 8, "Mur nord", "P.par"},
        {"scale of letters", with("|0.02|", "|abc|"), 5, 1, 2.5, 12.35, 5, 10, 1, 8, "Mur nord", "P.par"},
        {"scale empty", with("|0.02|", "||"), 5, 1, 2.5, 12.35, 5, 10, 0, 8, "Mur nord", "P.par"},
        {"scale infinite", with("|0.02|", "|1e999|"), 5, 1, 2.5, 12.35, 5, 10, 1, 8, "Mur nord", "P.par"},
        {"mode of letters", with("|5|1|", "|cinq|1|"), 0, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"mode with a sign", with("|5|1|", "|+5|-1|"), 5, -1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"mode as a real", with("|5|1|", "|5.0|1|"), 0, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"mode after a blank", with("|5|1|", "| 5|1|"), 0, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"real after blanks", with("|2.5|", "|  2.5|"), 5, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"real before a blank", with("|2.5|", "|2.5 |"), 5, 1, 0, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"exponent form", with("|2.5|", "|2.5E-7|"), 5, 1, 2.5e-7, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
        {"other tag", with("ZORVIX_SOURCE", "GARBAGE"), 5, 1, 2.5, 12.35, 5, 10, 0.02, 8, "Mur nord", "P.par"},
    };
    for (const Damaged& c : cases) {
        // Each case starts from a new document, so a value left over from an earlier record cannot
        // pass for one that was read.
        cZorv z;
        z.ChargeVariablesSource(c.record);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(z.Mode, c.Mode);
        EXPECT_EQ(z.ModeAxe, c.ModeAxe);
        EXPECT_EQ(z.Coef, c.Coef);
        EXPECT_EQ(z.DistR[0], c.DistR0);
        EXPECT_EQ(z.Dist, c.DistR0);
        EXPECT_EQ(z.DistR[4], c.DistR4);
        EXPECT_EQ(z.AX, c.AX);
        EXPECT_EQ(z.Echelle, c.Echelle);
        EXPECT_EQ(z.P4P[3].y, c.P4P3y);
        EXPECT_EQ(z.Dossier, QString::fromUtf8(c.Dossier));
        EXPECT_EQ(z.FichierParam, QString::fromUtf8(c.FichierParam));
    }
}

TEST_F(ZorvRecordTest, EmptyRecordClearsEveryField) {
    cZorv& z = *doc;
    z.Mode = 3;
    z.ModeAxe = 1;
    // Every variable starts from something other than its cleared value, so that a field the
    // parser skipped would show. DistR is filled beyond the five stored lines too, for the last
    // check of this test.
    z.Coef = z.Dist = z.AX = z.AY = z.AZ = 9;
    for (double& d : z.DistR)
        d = 9;
    for (gPoint& p : z.P4P)
        p = gPoint(9, 9);
    QString texts[9];
    for (QString& t : texts)
        t = QStringLiteral("x");
    SetTexts(z, texts);
    z.ChargeVariablesSource(QString());
    const Values v = Values::Of(z);
    EXPECT_EQ(v.Mode, 0);
    EXPECT_EQ(v.ModeAxe, 0);
    // Dist is looked at by itself because Reals leaves it out.
    EXPECT_EQ(v.Dist, 0);
    for (double r : v.Reals())
        EXPECT_EQ(r, 0);
    for (const QString& t : v.texts)
        EXPECT_EQ(t, QString());
    EXPECT_EQ(z.DistR[5], 9) << "only the five distance lines are stored";
}

// The record has no escape: a text holding the separator would shift every later field. Such a record is
// refused whole, naming the text, and the drawing keeps the description it had.
TEST_F(ZorvRecordTest, ATextHoldingTheSeparatorRefusesTheRecord) {
    // These are the names the user sees in the refusal message, in record order; index i goes with
    // text i of SetTexts.
    const QString names[9] = {QStringLiteral("No Dossier"), QStringLiteral("Dossier"),    QStringLiteral("Société"),
                              QStringLiteral("Adresse"),    QStringLiteral("CP - VILLE"), QStringLiteral("Tél"),
                              QStringLiteral("E-Mail"),     QStringLiteral("Logo"),       QStringLiteral("Fichier de paramètres")};
    const QString good[9] = {QStringLiteral("N"),  QStringLiteral("Mur nord"), QStringLiteral("Soc"),
                             QStringLiteral("Adr"), QStringLiteral("CP"),      QStringLiteral("Tel"),
                             QStringLiteral("Mail"), QStringLiteral("/logos/l.png"), QStringLiteral("P.par")};
    cZorv& z = *doc;
    z.Echelle = 0.5;
    SetTexts(z, good);
    EXPECT_EQ(z.ChampAvecSeparateur(), QString());
    EXPECT_EQ(z.RefusVariables(), QString());
    // This is the record the drawing must still hold after each refusal below. The first good save
    // therefore has to come before the loop.
    const QString kept = z.SauveVariables(&S);
    ASSERT_EQ(STR(kept, 12, Sep()), QStringLiteral("Mur nord"));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // The separator is tried inside a text, as the whole text and at its end.
        for (const QString& bad : {QStringLiteral("Mur|nord"), QStringLiteral("|"), QStringLiteral("fin|")}) {
            QString texts[9];
            // Starting again from the good texts leaves one bad text per round, so the name
            // reported can only be that of text i.
            std::copy(std::begin(good), std::end(good), texts);
            // The parameter table is written by its file name only: a "|" in its folder is harmless.
            texts[i] = i == 8 ? QStringLiteral("/a|b/") + bad + QStringLiteral(".par") : bad;
            SetTexts(z, texts);
            EXPECT_EQ(z.ChampAvecSeparateur(), names[i]);
            EXPECT_EQ(z.RefusVariables(), QStringLiteral("Sauvegarde impossible : le caractère « | » n'est pas admis dans « ") +
                                              names[i] + QStringLiteral(" ».\nRetirez-le, puis enregistrez à nouveau."));
            EXPECT_EQ(z.SauveVariables(&S), QString());
            EXPECT_EQ(Description(S.hDrw), kept) << "the drawing keeps its former record";
        }
    }
    // Two texts holding it: the first in record order is named.
    z.Tel = QStringLiteral("01|02");
    // Dossier is set after Tel but stands before it in the record, so the name reported does not
    // depend on the order of assignment. The parameter file still holds a separator from the last
    // round and comes later than both.
    z.Dossier = QStringLiteral("a|b");
    EXPECT_EQ(z.ChampAvecSeparateur(), QStringLiteral("Dossier"));
    // The folder of the parameter table alone is not written.
    SetTexts(z, good);
    z.FichierParam = QStringLiteral("/home/x|y/ZorvParam.par");
    EXPECT_EQ(z.ChampAvecSeparateur(), QString());
    EXPECT_EQ(STR(z.SauveVariables(&S), 19, Sep()), QStringLiteral("ZorvParam.par"));
}

// A record written before the writer refused the separator, with "|" inside the job name: it still reads,
// each field taken by its position as it always was (the later fields shifted by one).
TEST_F(ZorvRecordTest, RecordsWrittenBeforeWithTheSeparatorStillRead) {
    // The bar in "Mur|nord" makes 32 fields out of 31. Field 12 is now "Mur" and field 13 "nord",
    // so the file name lands in field 20, that of AX, and the last number falls off the end.
    const QString old = QStringLiteral(
        "ZORVIX_SOURCE|2|0|1001|0|0|0|0|0|0|N|Mur|nord|Soc|Adr|CP|Tel|Mail|Logo|P.par|11|22|33|0.5|44|55|0|0|0|0|0|0|");
    // As read from a drawing file of that time.
    vzPropPutStr(S.hDrw, VZ_PROP_DRW_DESCR, reinterpret_cast<const char16_t*>(old.utf16()));
    const std::filesystem::path file = TempFile("ancien.vzd");
    ASSERT_TRUE(vzDrwSave(S.hDrw, reinterpret_cast<const char16_t*>(Native(file).utf16()), 0, nullptr));
    const QString read = LitVariablesFichier(Native(file));
    ASSERT_EQ(read, old);
    cZorv r;
    r.ChargeVariablesSource(read);
    EXPECT_EQ(r.Mode, 2);
    EXPECT_EQ(r.NoDossier, QStringLiteral("N"));
    EXPECT_EQ(r.Dossier, QStringLiteral("Mur"));
    EXPECT_EQ(r.Societe, QStringLiteral("nord"));
    EXPECT_EQ(r.Adresse, QStringLiteral("Soc"));
    EXPECT_EQ(r.Logo, QStringLiteral("Mail"));
    EXPECT_EQ(r.FichierParam, QStringLiteral("Logo"));
    EXPECT_EQ(r.AX, 0) << "the parameter file name is no number";
    EXPECT_EQ(r.AY, 11);
    EXPECT_EQ(r.AZ, 22);
    EXPECT_EQ(r.Echelle, 33);
    EXPECT_EQ(r.P4P[0].x, 0.5);
    EXPECT_EQ(r.P4P[0].y, 44);
    // What it read has no separator left in its texts: saved again, the record is whole.
    EXPECT_EQ(r.ChampAvecSeparateur(), QString());
    // The frame has no drawing, so this save just returns the text and changes no description.
    cFrameCalage frame{kFrameSource};
    EXPECT_EQ(STR(r.SauveVariables(&frame), 12, Sep()), QStringLiteral("Mur"));
}

TEST_F(ZorvRecordTest, ParserTouchesNothingElse) {
    cZorv& z = *doc;
    // Dcc, LastKey, the two flags, the format and the distances beyond the fifth have no field in
    // the record. They get unusual values here so that a parser which reset the whole document
    // would be noticed.
    z.Dcc = -6.25;
    z.LastKey = 555;
    z.CoefNul = true;
    z.CalculOk = true;
    z.FormatDist = QStringLiteral("0.0");
    z.DistR[7] = 3;
    cZorv other;
    other.Mode = 4;
    other.Coef = 7;
    // The record comes from the rectified frame although it is read by the source routine. Its
    // type 1002 must not reach S or D, whose types decide which tag a later save writes.
    const QString rectified = other.SauveVariables(&D);
    ASSERT_EQ(STR(rectified, 4, Sep()), QStringLiteral("1002"));
    z.ChargeVariablesSource(rectified);
    EXPECT_EQ(z.Mode, 4);
    EXPECT_EQ(z.Coef, 7);
    EXPECT_EQ(S.Type, kFrameSource) << "the frame type field is not applied";
    EXPECT_EQ(D.Type, kFrameRectified);
    EXPECT_EQ(z.Dcc, -6.25);
    EXPECT_EQ(z.LastKey, 555);
    EXPECT_TRUE(z.CoefNul);
    EXPECT_TRUE(z.CalculOk);
    EXPECT_EQ(z.FormatDist, QStringLiteral("0.0"));
    EXPECT_EQ(z.DistR[7], 3);
    EXPECT_EQ(z.CadS, &S);
    EXPECT_EQ(z.CadD, &D);
}

// ---- The record of a drawing file ---------------------------------------------------------------------

TEST_F(ZorvRecordTest, SavedDrawingCarriesItsRecord) {
    cZorv& z = *doc;
    z.Mode = 5;
    z.Coef = 1.0 / 3.0;
    z.Adresse = QStringLiteral("12 rue de l'Église, Zürich 😀");
    z.FichierParam = QStringLiteral("/tmp/Réglages.par");
    // The drawing gets its calibration elements as well, so the record is saved and read beside
    // real content.
    S.InitCadre(400, 300, 255, 65280, 3, 3);
    const QString record = z.SauveVariables(&S);
    const std::filesystem::path file = TempFile("source.vzd");
    ASSERT_TRUE(vzDrwSave(S.hDrw, reinterpret_cast<const char16_t*>(Native(file).utf16()), 0, nullptr));

    const QString read = LitVariablesFichier(Native(file));
    EXPECT_EQ(read, record);
    EXPECT_EQ(STR(read, 1, Sep()), QStringLiteral("ZORVIX_SOURCE"));
    EXPECT_EQ(STR(read, 19, Sep()), QStringLiteral("Réglages.par"));
    const char16_t* left = vzPropGetStr(nullptr, VZ_PROP_DRW_DESCR);
    EXPECT_TRUE(!left || !*left) << "the engine's copy of the file is freed";

    // A drawing loaded from the file carries the record as its description.
    HANDLE loaded = vzCreateDrawing();
    // This is the second way to the record: loading the whole drawing and asking for its
    // description, where LitVariablesFichier needs just the file name. Both must give the same
    // text.
    ASSERT_TRUE(vzDrwLoad(loaded, reinterpret_cast<const char16_t*>(Native(file).utf16()), nullptr));
    EXPECT_EQ(Description(loaded), record);
    vzDeleteDrawing(loaded);

    cZorv fresh;
    fresh.ChargeVariablesSource(read);
    EXPECT_EQ(fresh.Mode, 5);
    EXPECT_EQ(fresh.Adresse, z.Adresse);
    // A third is written as 0.333333333333333, about 3.3e-16 too small, so an exact comparison
    // would fail.
    EXPECT_NEAR(fresh.Coef, 1.0 / 3.0, kRoundTripRel);
}

TEST_F(ZorvRecordTest, FilesWithoutARecordGiveAnEmptyText) {
    // A drawing saved without a record.
    const std::filesystem::path plain = TempFile("plain.vzd");
    ASSERT_TRUE(vzDrwSave(D.hDrw, reinterpret_cast<const char16_t*>(Native(plain).utf16()), 0, nullptr));
    EXPECT_EQ(LitVariablesFichier(Native(plain)), QString());

    // A text file, an empty file, a missing file, a folder, no name at all.
    const std::filesystem::path text = TempFile("notes.vzd");
    {
        QFile f(Native(text));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text looks like the start of a record, yet the file is no drawing, so finding the
        // tag in the bytes must not be enough.
        f.write("ZORVIX_SOURCE|5|1|1001|\n");
    }
    const std::filesystem::path empty = TempFile("empty.vzd");
    {
        QFile f(Native(empty));
        // Opening for writing creates the file with no content. The braces end the life of the
        // QFile, which closes it before anything reads the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A good file read just before must not leak into the next read.
    doc->SauveVariables(&S);
    const std::filesystem::path good = TempFile("good.vzd");
    ASSERT_TRUE(vzDrwSave(S.hDrw, reinterpret_cast<const char16_t*>(Native(good).utf16()), 0, nullptr));
    for (const QString& name : {Native(text), Native(empty), Native(TempFile("missing.vzd")),
                                Native(text.parent_path()), QString()}) {
        // The good file is read again before each bad one, so its record is the latest thing read
        // every time and would show up if a failed read returned it.
        ASSERT_FALSE(LitVariablesFichier(Native(good)).isEmpty());
        EXPECT_EQ(LitVariablesFichier(name), QString()) << name.toStdString();
    }
}

TEST_F(ZorvRecordTest, LongTextsGiveWayToTheNumbers) {
    cZorv& z = *doc;
    z.Mode = 6;
    z.AX = 1.25;
    z.Echelle = 0.0125;
    // The scale, AX and the points come after the texts in the record. Simply cutting the end off
    // an overlong record would lose exactly these numbers.
    z.P4P[3] = gPoint(-7.5, 8.75);
    QString emoji;
    for (int i = 0; i < 3000; ++i)
        emoji += QString::fromUtf16(u"😀");
    // The three long texts take 5000, 6000 and 2500 UTF-16 units, since each emoji counts as two.
    // That is 13500, well over the 7999 a description can hold.
    const QString texts[9] = {QStringLiteral("42"),        QString(5000, u'D'), emoji,
                              QString(2500, u'A'),         QStringLiteral("75001 Paris"), QStringLiteral("01 23"),
                              QStringLiteral("a@b.fr"),    QStringLiteral("logo.png"),    QStringLiteral("P.par")};
    SetTexts(z, texts);
    const QString record = z.SauveVariables(&S);
    EXPECT_LE(record.size(), 7999);
    EXPECT_GE(record.size(), 7990) << "the texts keep as much as fits";
    EXPECT_EQ(Description(S.hDrw), record) << "nothing further cut by the engine";
    EXPECT_TRUE(record.isValidUtf16()) << "no surrogate pair split";
    const std::filesystem::path file = TempFile("long.vzd");
    ASSERT_TRUE(vzDrwSave(S.hDrw, reinterpret_cast<const char16_t*>(Native(file).utf16()), 0, nullptr));
    cZorv r;
    r.ChargeVariablesSource(LitVariablesFichier(Native(file)));
    EXPECT_EQ(r.Mode, 6);
    EXPECT_EQ(r.AX, 1.25);
    EXPECT_EQ(r.Echelle, 0.0125);
    EXPECT_EQ(r.P4P[3].x, -7.5);
    EXPECT_EQ(r.P4P[3].y, 8.75);
    const Values v = Values::Of(r);
    for (int i = 0; i < 9; ++i) {
        // A cut may only take characters from the end, so what is read must be the beginning of
        // the original; a whole text passes as well.
        EXPECT_TRUE(texts[i].startsWith(v.texts[i])) << i;
        if (texts[i].size() < 100) {
            EXPECT_EQ(v.texts[i], texts[i]) << "short texts are whole";
        }
    }
    EXPECT_GT(r.Adresse.size(), 2000) << "the longest texts are cut first";

    // The limit itself: the engine keeps 7999 characters of a longer description.
    const QString huge(9000, u'x');
    vzPropPutStr(D.hDrw, VZ_PROP_DRW_DESCR, reinterpret_cast<const char16_t*>(huge.utf16()));
    EXPECT_EQ(Description(D.hDrw).size(), 7999);
}

}  // namespace zorv_record_test
