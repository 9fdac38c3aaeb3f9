// The shared text helpers: delimited fields, numbers read and written with '.' whatever the locale, file
// names, substitutions and colour bytes.

#include <gtest/gtest.h>

#include "app_python.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "tools_fixture.h"
#include "base/tools.h"
#include "platform/french_file_list.h"

namespace tools_text_test {

// One case for STR or STRReste. Fields count from 1, and an index of zero or below gives an empty
// text.
struct FieldCase {
    QString text;
    int index;
    QString separator;
    QString expected;
};

// GoogleTest finds this printer by the namespace of its argument, so it must stay beside
// FieldCase; without it a failure would show the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "'" << c.text.toStdString() << "' #" << c.index << " sep '" << c.separator.toStdString() << "'";
}

TEST(ToolsTextTest, StrTakesOneFieldAndCollapsesOnlyBlankRunsBetweenFields) {
    // Only the first character of the separator counts: with ";," the text "a;b" splits but "a,b"
    // does not. A run of blanks is one separator, even at the start, so "  a  b " has an empty
    // field 1, then "a" and "b". With "|" each sign separates, so field 3 of "a|b||c" is empty. An
    // empty separator leaves the whole text as field 1.
    const std::vector<FieldCase> cases = {
        {"a|b||c", 1, "|", "a"},     {"a|b||c", 2, "|", "b"},    {"a|b||c", 3, "|", ""},
        {"a|b||c", 4, "|", "c"},     {"a|b", 3, "|", ""},        {"a|b|", 3, "|", ""},
        {"a|b|", 2, "|", "b"},       {"|x", 1, "|", ""},         {"|x", 2, "|", "x"},
        {"  a  b ", 1, " ", ""},     {"  a  b ", 2, " ", "a"},   {"  a  b ", 3, " ", "b"},
        {"  a  b ", 4, " ", ""},     {"  a  b ", 5, " ", ""},    {"a;b", 2, ";,", "b"},
        {"a,b", 2, ";,", ""},        {"abc", 1, "|", "abc"},     {"abc", 0, "|", ""},
        {"abc", -1, "|", ""},        {"", 1, "|", ""},           {"", 0, "|", ""},
        {"k\tv\tw", 2, "\t", "v"},   {"é|ü", 2, "|", "ü"},       {"a|b", 1, "", "a|b"},
        {"a|b", 2, "", ""},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(STR(c.text, c.index, c.separator), c.expected) << ::testing::PrintToString(c);
}

TEST(ToolsTextTest, StrResteGivesTheRestFromAFieldTrimmingOnlyForTheBlank) {
    // With the blank as separator the ends are trimmed, tabs and line ends included, but runs
    // inside the rest stay: "a   b  c" from field 2 is "b  c". With "|" nothing is trimmed, so "
    // a|b " comes back whole.
    const std::vector<FieldCase> cases = {
        {"k|v|w", 1, "|", "k|v|w"},  {"k|v|w", 2, "|", "v|w"},  {"k|v|w", 3, "|", "w"},
        {"k|v|w", 4, "|", ""},       {"a|b", 3, "|", ""},       {"a||b", 3, "|", "b"},
        {"a|b|", 3, "|", ""},        {" a b ", 1, " ", "a b"},  {"  a b", 2, " ", "b"},
        {"a   b  c", 2, " ", "b  c"}, {"a   b  c", 3, " ", "c"}, {"\ta b\n", 1, " ", "a b"},
        {" a|b ", 1, "|", " a|b "},  {"", 1, "|", ""},          {"a|b", 0, "|", ""},
        {"a|b", -2, "|", ""},        {"a|b", 1, "", "a|b"},     {"a|b", 2, "", ""},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(STRReste(c.text, c.index, c.separator), c.expected) << ::testing::PrintToString(c);
    // The blank separator skips leading blanks in the rest where STR counts an empty first field.
    EXPECT_EQ(STR("  a b", 2, " "), "a");
    EXPECT_EQ(STRReste("  a b", 2, " "), "b");
}

// The fallback differs from the expected value wherever a text should be read, so a wrong refusal
// shows up.
struct NumberCase {
    const char* text;
    double fallback;
    double expected;
};

void CheckNumberCases() {
    const double inf = std::numeric_limits<double>::infinity();
    (void)inf;
    // An empty text gives 0 and not the fallback. Blanks are accepted before the number but not
    // after it, and a value too large for a double, such as 1e999, counts as unreadable. The "-0"
    // case cannot tell the sign of its zero, since -0.0 equals 0.0; the comparison with Python
    // checks that.
    const std::vector<NumberCase> cases = {
        {"", 5.0, 0.0},          {"2.5", 5.0, 2.5},        {"2,5", 5.0, 5.0},       {"2.5 ", 5.0, 5.0},
        {" -1e3", 0.0, -1000.0}, {"\t+4.25", 0.0, 4.25},   {"-.5", 0.0, -0.5},      {"7.", 0.0, 7.0},
        {"1E-2", 0.0, 0.01},     {"abc", 9.0, 9.0},        {"-", 9.0, 9.0},         {".", 9.0, 9.0},
        {"1e", 9.0, 9.0},        {"0x10", 9.0, 9.0},       {"inf", 9.0, 9.0},       {"nan", 9.0, 9.0},
        {"1e999", 9.0, 9.0},     {"+-1", 9.0, 9.0},        {"1 000", 9.0, 9.0},     {" ", 9.0, 9.0},
        {"123456789012", 0.0, 123456789012.0},             {"-0", 3.0, 0.0},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(StrToDouble(QString::fromUtf8(c.text), c.fallback), c.expected) << "'" << c.text << "'";
}

TEST(ToolsTextTest, StrToDoubleReadsThePointWhateverTheLocale) {
    CheckNumberCases();
    tools_fixture::FrenchLocale french;
    ASSERT_TRUE(french.Active()) << "the system has no French locale";
    // The C library now reads ',' as the decimal separator; the program's reading must not follow it.
    char buffer[32];
    // Proves that the locale really took effect; without it the second pass could merely repeat
    // the first under the same settings.
    std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
    EXPECT_STREQ(buffer, "2,5");
    CheckNumberCases();
}

// A decimals value of -1 asks for the shortest text that reads back as the same double.
struct FormatCase {
    double value;
    int decimals;
    const char* expected;
};

void CheckFormatCases() {
    // A result whose digits are all zero loses its minus sign: -0.001 with two decimals is "0.00".
    // NaN and infinity are written "0" whatever the decimals asked for, so they do not survive a
    // round trip.
    const std::vector<FormatCase> cases = {
        {2.5, -1, "2.5"},         {0.1, -1, "0.1"},      {-1000.0, -1, "-1000"},  {1.0 / 3, 3, "0.333"},
        {2.0, 2, "2.00"},         {2.675, 0, "3"},       {-0.001, 2, "0.00"},     {-0.0, -1, "0"},
        {1e21, -1, "1e+21"},      {123456.789, 1, "123456.8"},
        {std::nan(""), 2, "0"},   {std::numeric_limits<double>::infinity(), -1, "0"},
    };
    for (const FormatCase& c : cases) {
        const QString text = FloatToStrPoint(c.value, c.decimals);
        // The conversion to std::string makes this a comparison of contents rather than of
        // pointers, and gives readable text on a failure.
        EXPECT_EQ(text.toStdString(), c.expected) << c.value << " with " << c.decimals;
    }
    // Every shortest form reads back as the same double.
    for (double v : {0.1, 1.0 / 3, -2.5e-8, 6.02214076e23, 12345.678})
        EXPECT_EQ(StrToDouble(FloatToStrPoint(v), 0.0), v);
}

TEST(ToolsTextTest, FloatToStrPointWritesThePointWhateverTheLocale) {
    CheckFormatCases();
    tools_fixture::FrenchLocale french;
    ASSERT_TRUE(french.Active());
    CheckFormatCases();
}

// The four parts expected from one path: the folder without its closing slash, the extension in
// capitals with its point, the full name, and the stem.
struct PathCase {
    QString path;
    QString dir, ext, name, stem;
};

TEST(ToolsTextTest, FileNamePartsFollowTheLastSlashAndTheLastPointOfTheName) {
    // The extension starts at the last point of the name but the stem stops at the first, so
    // "f.tar.gz" gives ".GZ" and "f". A point in a folder name does not count, as "/x.y/photo"
    // shows. The root keeps its slash, and a doubled slash before the name is dropped from the
    // folder.
    const std::vector<PathCase> cases = {
        {"/x/photo.jpeg", "/x", ".JPEG", "photo.jpeg", "photo"},
        {"/x.y/photo", "/x.y", "", "photo", "photo"},
        {"/x/photo.2020.jpg", "/x", ".JPG", "photo.2020.jpg", "photo"},
        {"/photo.jpg", "/", ".JPG", "photo.jpg", "photo"},
        {"photo.Jpg", "", ".JPG", "photo.Jpg", "photo"},
        {"/a/b/", "/a/b", "", "", ""},
        {"/a//b.txt", "/a", ".TXT", "b.txt", "b"},
        {"rel/dir/f.tar.gz", "rel/dir", ".GZ", "f.tar.gz", "f"},
        {"/x/photo.", "/x", ".", "photo.", "photo"},
        {"/x/été.ñé", "/x", ".ÑÉ", "été.ñé", "été"},
        {"", "", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(QrnFileDir(c.path), c.dir);
        EXPECT_EQ(QrnFileExt(c.path), c.ext);
        EXPECT_EQ(QrnFileName(c.path), c.name);
        EXPECT_EQ(FichierFic(c.path), c.stem);
    }
}

TEST(ToolsTextTest, ChangeExtReplacesOrAppendsTheExtension) {
    // Only what follows the last point of the name gives way: "/x/a.b.c" becomes "/x/a.b.png". A
    // closing point is replaced too, so "/x/photo." does not end up with two.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/x/photo.jpg", "/x/photo.png"},  {"/x.y/photo", "/x.y/photo.png"},
        {"/x/a.b.c", "/x/a.b.png"},       {"photo", "photo.png"},
        {"/x/photo.", "/x/photo.png"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(QrnChangeExt(path, ".png"), expected) << path.toStdString();
    // An empty extension removes the old one together with its point.
    EXPECT_EQ(QrnChangeExt("/x/photo.jpg", ""), "/x/photo");
}

// The extension of a file kind put on a name the user chose: the user's own spelling of it stays, any other
// extension gives way to it in lower case.
TEST(ToolsTextTest, ExtensionSaisieKeepsTheUsersCaseAndAddsInLowerCase) {
    // Only the last extension is compared, ignoring case. "plan.vzd.bak" ends in ".bak", which
    // gives way, and the result is "plan.vzd.vzd".
    const std::vector<std::pair<QString, QString>> cases = {
        {"/x/rt2_S.vzd", "/x/rt2_S.vzd"}, {"/x/rt2_S.VZD", "/x/rt2_S.VZD"}, {"/x/Plan.Vzd", "/x/Plan.Vzd"},
        {"/x/plan", "/x/plan.vzd"},       {"/x/plan.txt", "/x/plan.vzd"},   {"/x/plan.", "/x/plan.vzd"},
        {"/v2.0/Mur", "/v2.0/Mur.vzd"},   {"/x/été.VZD", "/x/été.VZD"},      {"plan.vzd.bak", "plan.vzd.vzd"},
    };
    for (const auto& [path, expected] : cases) {
        // The wanted extension is passed in both cases and must give the same result, since its
        // own case should affect neither the comparison nor what is added.
        EXPECT_EQ(ExtensionSaisie(path, ".VZD"), expected) << path.toStdString();
        EXPECT_EQ(ExtensionSaisie(path, ".vzd"), expected) << path.toStdString();
    }
}

// Sizes of a file list: octets to 1023, then Ko, Mo, Go of 1024, one decimal below ten; a size that would
// read 1024 of a unit reads 1.0 of the next.
TEST(ToolsTextTest, FileSizesSpeakOctetsKoMoGo) {
    // The limits sit where rounding changes the text. 10188 / 1024 is 9.949 and reads "9.9 Ko";
    // 10189 / 1024 is 9.9502, which would round to 10.0, so the decimal goes. 1048063 is 1023.499
    // Ko and stays in Ko, while 1048575 rounds to 1024 and moves up to "1.0 Mo". To is the last
    // unit, so 5000 To is not converted further. A negative size reads as zero.
    const std::vector<std::pair<qint64, QString>> cases = {
        {-5, "0 octet"},         {0, "0 octet"},          {1, "1 octet"},         {2, "2 octets"},
        {1023, "1023 octets"},   {1024, "1.0 Ko"},        {1075, "1.0 Ko"},       {10188, "9.9 Ko"},
        {10189, "10 Ko"},        {150000, "146 Ko"},      {1048063, "1023 Ko"},   {1048575, "1.0 Mo"},
        {1572864, "1.5 Mo"},     {734003200, "700 Mo"},   {5368709120LL, "5.0 Go"},
        {5LL << 40, "5.0 To"},   {5000LL << 40, "5000 To"},
    };
    for (const auto& [octets, text] : cases)
        EXPECT_EQ(FrenchFileSizeText(octets), text) << octets;
}

TEST(ToolsTextTest, FicReduitShortensPathsOfTwentyCharactersOrMore) {
    // This text has 18 characters; the "x" added below brings it to 19, the longest length left
    // untouched.
    const QString nineteen = "/home/u/img/a.jpeg";  // 18
    ASSERT_EQ((nineteen + "x").size(), 19);
    EXPECT_EQ(QrnFicReduit(nineteen + "x"), nineteen + "x");
    const QString twenty = "/home/u/img/ab.jpegx";
    ASSERT_EQ(twenty.size(), 20);
    // The first folder and the file name are kept and all between them becomes "...". The length
    // of the result is not capped: the next case still gives 20 characters.
    EXPECT_EQ(QrnFicReduit(twenty), "/home/.../ab.jpegx");
    EXPECT_EQ(QrnFicReduit("/home/someone/photos/2020/facade.jpg"), "/home/.../facade.jpg");
    EXPECT_EQ(QrnFicReduit(""), "");
}

TEST(ToolsTextTest, FileSizeIsZeroForMissingFilesAndFolders) {
    const TempFolder scratch("zorvix_tools_size_");
    const std::filesystem::path& dir = scratch.Path();
    const QString file = QString::fromStdString((dir / "f.bin").string());
    EXPECT_EQ(QrnFileSize(file), 0);
    {
        // The inner block closes the file before its size is read; while it is open, written bytes
        // may still sit in QFile's buffer.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1234, 'x'));
    }
    EXPECT_EQ(QrnFileSize(file), 1234);
    EXPECT_EQ(QrnFileSize(QString::fromStdString(dir.string())), 0);
    EXPECT_EQ(QrnFileSize(""), 0);
}

TEST(ToolsTextTest, SubstitutionsReplaceWithoutRescanningAndKeepLengthsWhereStated) {
    // Matches are taken from the left without overlap: the first two letters of "aaa" become "b"
    // and the third stays. The next line shows that inserted text is not searched again, or "bb"
    // would grow without end.
    EXPECT_EQ(QrnRemplace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(QrnRemplace("abc", "b", "bb"), "abbc");
    EXPECT_EQ(QrnRemplace("abcabc", "abc", ""), "");
    EXPECT_EQ(QrnRemplace("ABC abc", "abc", "x"), "ABC x");
    // An empty search text changes nothing.
    EXPECT_EQ(QrnRemplace("abc", "", "x"), "abc");
    EXPECT_EQ(QrnRemplace("", "a", "x"), "");
    EXPECT_EQ(QrnRemplace("a|b|c", "|", "||"), "a||b||c");

    EXPECT_EQ(QrnRemplaceCar("a/b/c", "/", "\\"), "a\\b\\c");
    // Only the first character of each argument is used, so the "x" and "y" here have no effect.
    EXPECT_EQ(QrnRemplaceCar("a/b", "/x", "\\y"), "a\\b");
    EXPECT_EQ(QrnRemplaceCar("été", "é", "e"), "ete");
    // The emoji takes two UTF-16 units in a QString but must be handled as one character, both
    // when searched for and when put in. Replacing it can therefore change size().
    EXPECT_EQ(QrnRemplaceCar("a😀b😀", "😀", "€"), "a€b€");
    EXPECT_EQ(QrnRemplaceCar("a-b", "-", "😀"), "a😀b");
    // With either argument empty there is no character to find or to put in, and the text comes
    // back unchanged.
    EXPECT_EQ(QrnRemplaceCar("a-b", "", "x"), "a-b");
    EXPECT_EQ(QrnRemplaceCar("a-b", "-", ""), "a-b");

    // Each quotation mark becomes one blank instead of vanishing, so the other characters keep
    // their positions and the length stays 7.
    const QString quoted = "\"a\" \"\"b";
    const QString cleaned = EnleveGuillemets(quoted);
    EXPECT_EQ(cleaned, " a    b");
    EXPECT_EQ(cleaned.size(), quoted.size());
}

TEST(ToolsTextTest, ConvertToRGBGivesBackTheThreeBytes) {
    for (int red : {0, 1, 127, 255})
        for (int green : {0, 2, 128, 255})
            for (int blue : {0, 3, 200, 255}) {
                // -1 lies outside the byte range, so an output that the function failed to write
                // is noticed.
                int r = -1, g = -1, b = -1;
                // Red is the lowest byte, green the next and blue the third.
                ConvertToRGB(blue * 65536 + green * 256 + red, r, g, b);
                EXPECT_EQ(r, red);
                EXPECT_EQ(g, green);
                EXPECT_EQ(b, blue);
            }
    // A negative number keeps its sign in every remainder, as the floating-point remainder does.
    int r = 0, g = 0, b = 0;
    ConvertToRGB(-1, r, g, b);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // Worked through: -257 divided by 256 leaves -1 for red and a quotient of -1, cut towards
    // zero; that leaves -1 for green and a quotient of 0 for blue.
    ConvertToRGB(-257, r, g, b);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(b, 0);
}

TEST(ToolsTextTest, RepProgIsTheTestProgramsFolderWithATrailingSlash) {
    const QString folder = RepProg();
    ASSERT_TRUE(folder.endsWith('/'));
    // The test recognises the folder by the name of the test program, so renaming that program
    // means changing this line.
    EXPECT_TRUE(QFile::exists(folder + "app_tests"));
}

}  // namespace tools_text_test

namespace tools_text_test {

// Runs the system's python3 on script with the lines of input on its standard input; its output lines.
QStringList RunPython(const std::string& script, const QStringList& input) {
    // The closing line end matters: the scripts split on it and drop the last piece, which would
    // otherwise be the last input line.
    const std::string out = app_python::RunPythonText(script, (input.join('\n') + '\n').toStdString());
    // Empty output lines are dropped, so a script must print some word for each input line or the
    // counts will no longer match.
    return QString::fromUtf8(out.c_str()).split('\n', Qt::SkipEmptyParts);
}

// Python reads the same texts by the grammar of a C decimal number: its value, or "none" when the text is
// no such number or overflows.
TEST(ToolsTextTest, StrToDoubleAgreesWithPythonOnDecimalTexts) {
    // The edges of the double range: 2e-324 is less than half the smallest double and becomes 0,
    // -1e-400 becomes a negative zero, and 1.8e308 overflows. 9007199254740993 is 2^53 + 1,
    // halfway between two doubles, and tests the rounding.
    const QStringList texts = {
        "0", "-0.0", "1", "+1", "  12.5", "\t-3e2", "1e-400", "-1e-400", "4.9e-324", "2e-324",
        "2.2250738585072011e-308", "1.7976931348623157e308", "1.8e308", "1e400", "0.1", "0.30000000000000004",
        "123456789012345678901234567890", "9007199254740993", ".5", "5.", "1e+05", "1E-5",
        "1,5", "1.5 ", "0x1p3", "inf", "nan", "1e", "--1", "", "1..2", "e5", "1 2",
    };
    // The pattern comes first because Python's float() is more lenient than the grammar wanted
    // here: it accepts "inf", "nan" and the trailing blank of "1.5 ". An empty line is answered
    // with a word, so that RunPython does not drop it, and hex() passes the value on without
    // rounding.
    const std::string script = R"(import re, sys, math
number = re.compile(r'[ \t\n\v\f\r]*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\Z')
for line in sys.stdin.read().split('\n')[:-1]:
    if line == '':
        print('empty')
    elif number.match(line):
        v = float(line)
        print('none' if math.isinf(v) else v.hex())
    else:
        print('none')
)";
    const QStringList expected = RunPython(script, texts);
    ASSERT_EQ(expected.size(), texts.size());
    // None of the texts spells 777, so getting it back can only mean that the text was refused.
    const double fallback = 777.0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double got = StrToDouble(texts[i], fallback);
        QString want = expected[i];
        if (want == "empty") {
            EXPECT_EQ(got, 0.0);
            continue;
        }
        if (want == "none") {
            EXPECT_EQ(got, fallback) << texts[i].toStdString();
            continue;
        }
        // The hexadecimal form serves the failure message only, where it shows a difference in the
        // last bit that a short decimal could hide.
        char hex[64];
        std::snprintf(hex, sizeof hex, "%a", got);
        // Python writes 0x1.8000000000000p+3 where C writes 0x1.8p+3: compare the values.
        const double pythonValue = std::strtod(want.toStdString().c_str(), nullptr);
        // Compared separately because -0.0 == 0.0: the value check alone would let a lost sign
        // through for "-0.0" and "-1e-400".
        EXPECT_EQ(std::signbit(got), std::signbit(pythonValue)) << texts[i].toStdString();
        EXPECT_EQ(got, pythonValue) << texts[i].toStdString() << " " << hex << " python " << want.toStdString();
    }
}

// Python formats the same doubles with the same number of decimals; the shortest form reads back in
// Python as the same double.
TEST(ToolsTextTest, FloatToStrPointAgreesWithPythonFormatting) {
    // The fixed seed makes the engine give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> decimals(-1, 9);
    QStringList requests;
    QStringList ours;
    for (int i = 0; i < 400; ++i) {
        double v;
        // Four sorts of value in turn: whole numbers up to a million in size divided by a power of
        // two, numbers with three decimals, eighths shifted by 0.005, and arbitrary bit patterns.
        switch (i % 4) {
        case 0: {
            const double mantissa = static_cast<double>(random() % 2000000) - 1000000;
            v = std::ldexp(mantissa, -static_cast<int>(random() % 20));
            break;
        }
        case 1: v = (static_cast<double>(random() % 100000000) - 50000000) / 1000.0; break;
        // Puts many values next to a tie at two decimals: 2 / 8 + 0.005 is 0.255, whose rounding
        // depends on the exact binary value and not on the decimal text.
        case 2: v = static_cast<double>(random() % 1000) / 8.0 + 0.005; break;
        default: {
            // Random bits reach the whole range of exponents, tiny and huge. NaN and infinity are
            // swapped for 1.5, since FloatToStrPoint writes them as "0" and Python does not.
            uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                v = 1.5;
        }
        }
        const int d = decimals(random);
        // Python receives the value as its shortest text, so the comparison relies on that text
        // reading back as the same double; otherwise the two sides would format different numbers.
        requests << QStringLiteral("%1 %2").arg(FloatToStrPoint(v)).arg(d);
        ours << FloatToStrPoint(v, d);
    }
    // Python keeps the minus sign of a value rounded to zero, "-0.00", where FloatToStrPoint drops
    // it, so the script removes the sign when no digit from 1 to 9 is left.
    const std::string script = R"(import sys
for line in sys.stdin.read().split('\n')[:-1]:
    text, d = line.split(' ')
    v = float(text)
    if int(d) < 0:
        print(repr(v))
    else:
        out = format(v, '.%sf' % d)
        if out.startswith('-') and not any(c in '123456789' for c in out):
            out = out[1:]
        print(out)
)";
    const QStringList expected = RunPython(script, requests);
    ASSERT_EQ(expected.size(), ours.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        // -1 is the only negative count drawn, so this picks the same requests for which the
        // script printed repr.
        if (requests[i].endsWith(" -1")) {
            // Both shortest forms name one double, though Python may write it in another notation.
            EXPECT_EQ(StrToDouble(ours[i], 0.0), std::strtod(expected[i].toStdString().c_str(), nullptr))
                << requests[i].toStdString();
        } else {
            // With a fixed number of decimals both sides must agree character for character,
            // rounding and trailing zeros included.
            EXPECT_EQ(ours[i], expected[i]) << requests[i].toStdString();
        }
    }
}

}  // namespace tools_text_test
