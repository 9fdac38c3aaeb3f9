// Extended entity data: the record parser on its own (records, items, column lists, damaged texts) and
// the entity operations against the engine (round trips of accented, long, empty and numeric values; the
// size limit; texts the engine could not hand back refused without losing the stored one).

#include <functional>
#include <vector>

#include "cent_fixture.h"
#include "base/tools.h"

namespace cent_xdata_test {

using cent_test::CentTest;
using cent_test::Q;
using namespace vzapi;

// A text written with '#' for the record separator U+00FF and '~' for the item separator U+00FE.
QString X(const char16_t* text) {
    QString s = QString::fromUtf16(text);
    // Because of these replacements, a text passed through here cannot contain a literal '#' or
    // '~'.
    s.replace(u'#', QChar(kXDataRecordSep));
    s.replace(u'~', QChar(kXDataItemSep));
    return s;
}

// Fields count from 1, and neighbouring separators enclose an empty field: in "a||c" field 2 is
// empty and field 3 is "c". A number past the end, zero or a negative one gives an empty text.
TEST(CentXDataParser, FieldsAndTrimming) {
    struct Case {
        const char16_t* text;
        int n;
        const char16_t* field;
    };
    for (const Case& c : std::vector<Case>{{u"a|b|c", 1, u"a"},
                                           {u"a|b|c", 3, u"c"},
                                           {u"a|b|c", 4, u""},
                                           {u"a||c", 2, u""},
                                           {u"a||c", 3, u"c"},
                                           {u"|x", 1, u""},
                                           {u"", 1, u""},
                                           {u"abc", 0, u""},
                                           {u"abc", -3, u""}})
        EXPECT_EQ(STR(Q(c.text), c.n, QStringLiteral("|")), Q(c.field)) << c.n;
    // QString::trimmed would not do here: it keeps U+0001, which must go, and strips U+00A0, which
    // must stay.
    EXPECT_EQ(XDataTrim(Q(u" \t\n A b \r\x01")), Q(u"A b"));
    EXPECT_EQ(XDataTrim(Q(u"   ")), QString());
    EXPECT_EQ(XDataTrim(Q(u"\u00A0A")), Q(u"\u00A0A"));  // only codes 32 and below are trimmed
}

// One operation on a text: what it returns and what Data becomes.
struct OpCase {
    const char* what;
    const char16_t* data;
    // The text is passed by reference because an operation may rewrite Data, which is compared
    // after the call.
    std::function<QString(cXData&)> op;
    // Already in its final form, so a result with separators goes through X in the table, while
    // data and after are converted by the loop.
    QString result;
    const char16_t* after;
};

TEST(CentXDataParser, RecordsAreReadAndRewrittenByName) {
    // Setting a name removes all its records and appends one at the end: "A=1#B=2#A=4#" with A set
    // to 5 gives "B=2#A=5#". Reading stops at the first empty record, so in "A=1##B=2#" B is not
    // found, and the next rewrite drops it for good. A deletion rewrites the text too, even when
    // the name is missing. A refused name or value returns the text unchanged.
    const std::vector<OpCase> cases = {
        {"found", u"A=1#B=2#", [](cXData& d) { return QString::number(d.IsFlag(Q(u"B"))); }, Q(u"1"),
         u"A=1#B=2#"},
        {"search name trimmed", u"A=1#B=2#", [](cXData& d) { return d.GetFlag(Q(u" B ")); }, Q(u"2"),
         u"A=1#B=2#"},
        {"case-sensitive", u"A=1#B=2#", [](cXData& d) { return d.GetFlag(Q(u"b")); }, QString(),
         u"A=1#B=2#"},
        {"stored name not trimmed", u" A=1#", [](cXData& d) { return QString::number(d.IsFlag(Q(u"A"))); },
         Q(u"0"), u" A=1#"},
        {"set moves to the end", u"A=1#B=2#", [](cXData& d) { return d.SetFlag(Q(u"A"), Q(u"3")); },
         X(u"B=2#A=3#"), u"B=2#A=3#"},
        {"set on empty", u"", [](cXData& d) { return d.SetFlag(Q(u"A"), Q(u"3")); }, X(u"A=3#"), u"A=3#"},
        {"set trims the name, not the value", u"", [](cXData& d) { return d.SetFlag(Q(u" A\t"), Q(u" v ")); },
         X(u"A= v #"), u"A= v #"},
        {"set drops duplicates", u"A=1#B=2#A=4#", [](cXData& d) { return d.SetFlag(Q(u"A"), Q(u"5")); },
         X(u"B=2#A=5#"), u"B=2#A=5#"},
        {"first of duplicates read", u"A=1#A=4#", [](cXData& d) { return d.GetFlag(Q(u"A")); }, Q(u"1"),
         u"A=1#A=4#"},
        {"leading separator hides all", u"#A=1#", [](cXData& d) { return QString::number(d.IsFlag(Q(u"A"))); },
         Q(u"0"), u"#A=1#"},
        {"leading separator rewritten", u"#A=1#", [](cXData& d) { return d.SetFlag(Q(u"A"), Q(u"1")); },
         X(u"A=1#"), u"A=1#"},
        {"empty record hides the rest", u"A=1##B=2#", [](cXData& d) { return QString::number(d.IsFlag(Q(u"B"))); },
         Q(u"0"), u"A=1##B=2#"},
        {"rewrite drops the hidden rest", u"A=1##B=2#", [](cXData& d) { return d.SetFlag(Q(u"C"), Q(u"3")); },
         X(u"A=1#C=3#"), u"A=1#C=3#"},
        {"second = ends the value", u"A=x=y#", [](cXData& d) { return d.GetFlag(Q(u"A")); }, Q(u"x"),
         u"A=x=y#"},
        {"record without =", u"A#", [](cXData& d) { return QString::number(d.IsFlag(Q(u"A"))) + d.GetFlag(Q(u"A")); },
         Q(u"1"), u"A#"},
        {"last record without separator", u"A=1#B=2", [](cXData& d) { return d.GetFlag(Q(u"B")); }, Q(u"2"),
         u"A=1#B=2"},
        {"delete", u"A=1#B=2#A=3#", [](cXData& d) { return d.DeleteFlag(Q(u"A")); }, X(u"B=2#"), u"B=2#"},
        {"delete missing still rewrites", u"A=1#B=2##C=3", [](cXData& d) { return d.DeleteFlag(Q(u"Z")); },
         X(u"A=1#B=2#"), u"A=1#B=2#"},
        {"delete adds the final separator", u"A=1", [](cXData& d) { return d.DeleteFlag(Q(u"Z")); }, X(u"A=1#"),
         u"A=1#"},
        {"blank record kept first", u" ", [](cXData& d) { return d.SetFlag(Q(u"A"), Q(u"1")); }, X(u" #A=1#"),
         u" #A=1#"},
        {"blank record matches no name", u" ", [](cXData& d) { return QString::number(d.IsFlag(Q(u" "))); },
         Q(u"0"), u" "},
        {"accented names and values", u"", [](cXData& d) { return d.SetFlag(Q(u"Pièce"), Q(u"Séjour 中 😀")); },
         X(u"Pièce=Séjour 中 😀#"), u"Pièce=Séjour 中 😀#"},
        // Names or values that would write other records than the one asked for are refused.
        {"name holding =", u"A=1#", [](cXData& d) { return d.SetFlag(Q(u"B=C"), Q(u"2")); }, X(u"A=1#"),
         u"A=1#"},
        {"name holding a separator", u"A=1#", [](cXData& d) { return d.SetFlag(X(u"B#C"), Q(u"2")); },
         X(u"A=1#"), u"A=1#"},
        {"value holding a separator", u"A=1#", [](cXData& d) { return d.SetFlag(Q(u"A"), X(u"2#B=3")); },
         X(u"A=1#"), u"A=1#"},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case parses a fresh text, so a rewrite in one row cannot affect the next.
        cXData data(X(c.data));
        // The operation has to run before Data is compared, since it is what changes it.
        EXPECT_EQ(c.op(data), c.result);
        EXPECT_EQ(data.Data, X(c.after));
    }
}

TEST(CentXDataParser, ItemsAreReadByNumberAndRebuiltUpToTheFirstEmptyOne) {
    // SetItem and AddItem return the new value of the record, while Data holds the whole text.
    // SetItem on the last item leaves two separators, so "a~b~" with item 2 set to x gives
    // "a~x~~"; AddItem leaves one. Existing items are copied up to the first empty one: in
    // "a~b~~~v~~" the v is item 5, which GetItem still reads, but setting item 1 to z gives
    // "z~b~~" without it. An empty separator argument selects U+00FE, and of ";," only the first
    // character is used.
    const std::vector<OpCase> cases = {
        {"set on a missing record", u"", [](cXData& d) { return d.SetItem(Q(u"L"), 1, Q(u"v"), QString()); },
         X(u"v~~"), u"L=v~~#"},
        {"replace item 2", u"L=a~b~#", [](cXData& d) { return d.SetItem(Q(u"L"), 2, Q(u"x"), QString()); },
         X(u"a~x~~"), u"L=a~x~~#"},
        {"set item 3", u"L=a~b~#", [](cXData& d) { return d.SetItem(Q(u"L"), 3, Q(u"v"), QString()); },
         X(u"a~b~v~~"), u"L=a~b~v~~#"},
        {"set item 5 pads", u"L=a~b~#", [](cXData& d) { return d.SetItem(Q(u"L"), 5, Q(u"v"), QString()); },
         X(u"a~b~~~v~~"), u"L=a~b~~~v~~#"},
        {"items after a gap are dropped", u"L=a~b~~~v~~#",
         [](cXData& d) { return d.SetItem(Q(u"L"), 1, Q(u"z"), QString()); }, X(u"z~b~~"), u"L=z~b~~#"},
        {"add", u"L=a~b~~#", [](cXData& d) { return d.AddItem(Q(u"L"), Q(u"x"), QString()); }, X(u"a~b~x~"),
         u"L=a~b~x~#"},
        {"add a duplicate", u"L=a~#", [](cXData& d) { return d.AddItem(Q(u"L"), Q(u"a"), QString()); },
         X(u"a~a~"), u"L=a~a~#"},
        {"add to a missing record", u"K=1#", [](cXData& d) { return d.AddItem(Q(u"L"), Q(u"é"), QString()); },
         X(u"é~"), u"K=1#L=é~#"},
        {"add after a gap", u"L=a~b~~~v~~#", [](cXData& d) { return d.AddItem(Q(u"L"), Q(u"x"), QString()); },
         X(u"a~b~x~"), u"L=a~b~x~#"},
        {"own separator", u"L=a;b;#", [](cXData& d) { return d.SetItem(Q(u"L"), 2, Q(u"x"), Q(u";,")); },
         Q(u"a;x;;"), u"L=a;x;;#"},
        {"get through own separator", u"L=a;b;#", [](cXData& d) { return d.GetItem(Q(u"L"), 2, Q(u";")); },
         Q(u"b"), u"L=a;b;#"},
        {"get item after a gap", u"L=a~b~~~v~~#", [](cXData& d) { return d.GetItem(Q(u"L"), 5, QString()); },
         Q(u"v"), u"L=a~b~~~v~~#"},
        {"get a missing item", u"L=a~#", [](cXData& d) { return d.GetItem(Q(u"L"), 9, QString()); }, QString(),
         u"L=a~#"},
        {"get item 0", u"L=a~#", [](cXData& d) { return d.GetItem(Q(u"L"), 0, QString()); }, QString(),
         u"L=a~#"},
        // Indexes that name no item are refused: the value and the text stay as they were.
        {"set item 0", u"L=a~#", [](cXData& d) { return d.SetItem(Q(u"L"), 0, Q(u"v"), QString()); }, X(u"a~"),
         u"L=a~#"},
        {"set item -5", u"L=a~#", [](cXData& d) { return d.SetItem(Q(u"L"), -5, Q(u"v"), QString()); },
         X(u"a~"), u"L=a~#"},
        {"set an item too far to store", u"L=a~#",
         [](cXData& d) { return d.SetItem(Q(u"L"), 2000000000, Q(u"v"), QString()); }, X(u"a~"), u"L=a~#"},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, because most of these operations rewrite the text.
        cXData data(X(c.data));
        EXPECT_EQ(c.op(data), c.result);
        EXPECT_EQ(data.Data, X(c.after));
    }
}

TEST(CentXDataParser, ColumnListsGiveTheirCountAndIndexes) {
    // Entries are split by '|' and their fields by a backslash; the first field is the index and
    // the fifth the column name that GetChampIndex looks for.
    cXData data(X(u"C=1\\a\\b\\c\\X|2\\d\\e\\f\\Y#D=1\\a\\b\\c\\X|#E=x\\a\\b\\c\\Q|7\\a\\b\\c\\Q#F=-3\\a\\b\\c\\N|"
                  u"99999999999\\a\\b\\c\\O|12 \\a\\b\\c\\P#"));
    // The expected count is one less than the number of filled entries: C has two and gives 1, D
    // has one followed by a bare '|' and gives 0. A missing record gives 0 as well.
    EXPECT_EQ(data.GetNbItem(Q(u"C")), 1);
    EXPECT_EQ(data.GetNbItem(Q(u"D")), 0);
    EXPECT_EQ(data.GetNbItem(Q(u"Z")), 0);
    struct Case {
        const char16_t* name;
        const char16_t* column;
        int index;
    };
    // The first entry with the wanted column decides, even when its index cannot be read: for Q in
    // E the result is -1 and not the 7 of the second entry. Column names are case-sensitive, so y
    // does not find Y. A negative index such as -3 is returned as stored.
    for (const Case& c : std::vector<Case>{{u"C", u"Y", 2},
                                           {u"C", u"X", 1},
                                           {u"C", u"Z", -1},
                                           {u"C", u"y", -1},
                                           {u"E", u"Q", -1},  // the first match is no number
                                           {u"F", u"N", -3},
                                           {u"F", u"O", -1},  // too large for an int
                                           {u"F", u"P", -1},  // a trailing blank is no number
                                           {u"Z", u"X", -1}})
        EXPECT_EQ(data.GetChampIndex(Q(c.name), Q(c.column)), c.index)
            << Q(c.name).toStdString() << " " << Q(c.column).toStdString();
    EXPECT_EQ(data.ColIndex(Q(u"C"), 1), -1);
}

TEST_F(CentTest, ExtendedTextRoundTripsThroughTheEngine) {
    cLine line(vzBlockAddLine(model, 0, 0, 1, 1));
    EXPECT_EQ(line.GetXStr(), QString());  // never written
    // This record stays in place throughout. Without it, deleting the tested one would empty the
    // text, which is stored as a single blank, and DeleteFlag's result would no longer equal
    // GetXStr.
    line.SetFlag(Q(u"Base"), Q(u"0"));
    struct Case {
        const char* what;
        QString name;
        QString value;
    };
    // The rows cover characters outside Latin-1, an emoji that takes two UTF-16 units, numbers
    // that must come back as the same text, and a value of 6000 characters.
    const std::vector<Case> cases = {
        {"accents", Q(u"Pièce"), Q(u"Salle à manger – façade")},
        {"other scripts", Q(u"名前"), Q(u"Ελληνικά 中文 😀")},
        {"number", Q(u"Surface"), Q(u"12.5")},
        {"negative number", Q(u"Cote"), Q(u"-0.001")},
        {"empty value", Q(u"Vide"), QString()},
        {"long value", Q(u"Long"), QString(6000, QChar(u'é'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line.SetFlag(c.name, c.value);
        // Existence is checked apart from the value because GetFlag gives an empty text both for a
        // missing record and for one with an empty value.
        EXPECT_EQ(line.GetXDataFlagExiste(c.name), 1);
        EXPECT_EQ(line.GetFlag(c.name), c.value);
        // A second wrapper of the same entity sees the write.
        EXPECT_EQ(cEnt(line.hEnt).GetFlag(c.name), c.value);
        const QString afterDelete = line.DeleteFlag(c.name);
        // DeleteFlag returns the text it computed, and it must be the same as what the engine now
        // stores.
        EXPECT_EQ(afterDelete, line.GetXStr());
        EXPECT_EQ(afterDelete, X(u"Base=0#"));
        EXPECT_EQ(line.GetXDataFlagExiste(c.name), 0);
    }
}

TEST_F(CentTest, EntityOperationsReturnTheWholeNewText) {
    cCercle circle(vzBlockAddCircle(model, 0, 0, 1, 0));
    circle.SetXStr(QString());
    // An empty text is stored as one blank, so an entity that was written empty differs from one
    // that was never written, which reads as an empty text.
    EXPECT_EQ(circle.GetXStr(), Q(u" "));
    circle.SetFlag(Q(u"A"), Q(u"1"));
    // The parser takes that blank for a record without a name and keeps it in front, which is why
    // the texts below begin with a blank and a separator.
    EXPECT_EQ(circle.GetXStr(), X(u" #A=1#"));
    EXPECT_EQ(circle.XDataAddItem(Q(u"L"), Q(u"a")), X(u" #A=1#L=a~#"));
    EXPECT_EQ(circle.XDataAddItem(Q(u"L"), Q(u"b")), X(u" #A=1#L=a~b~#"));
    // Replacing the last item leaves two separators behind it, where adding left one. Item 3
    // therefore reads as empty just below.
    EXPECT_EQ(circle.SetXDataItem(Q(u"L"), 2, Q(u"x")), X(u" #A=1#L=a~x~~#"));
    EXPECT_EQ(circle.GetXDataItem(Q(u"L"), 2), Q(u"x"));
    EXPECT_EQ(circle.GetXDataItem(Q(u"L"), 3), QString());
    EXPECT_EQ(circle.DeleteFlag(Q(u"A")), X(u" #L=a~x~~#"));
    EXPECT_EQ(circle.GetXStr(), X(u" #L=a~x~~#"));
    // Deleting the last record stores one blank; the operation gives the text it computed.
    circle.SetXStr(X(u"A=1#"));
    // The returned and the stored text differ in this one situation: the result is empty, the
    // entity holds a blank. Code that compares the two has to allow for it.
    EXPECT_EQ(circle.DeleteFlag(Q(u"A")), QString());
    EXPECT_EQ(circle.GetXStr(), Q(u" "));
}

TEST_F(CentTest, DamagedTextsReadAsFarAsTheyGoAndRewriteCleanly) {
    cPoint point;
    point.Add(model, 0, 0, 0);
    struct Case {
        const char* what;
        const char16_t* stored;
        const char16_t* name;
        const char16_t* value;       // GetFlag(name)
        const char16_t* afterSet;    // the text after SetFlag("N", "1")
    };
    // SetFlag writes back only what the parser could reach. With "A=1##B=2#" B reads as empty, and
    // after N is set the text is "A=1#N=1#", with B gone. A missing final separator is added, and
    // a record without '=' is kept as it stands. Stray item separators are just part of the value.
    for (const Case& c : std::vector<Case>{
             {"starts with a separator", u"#A=1#", u"A", u"", u"N=1#"},
             {"empty record inside", u"A=1##B=2#", u"B", u"", u"A=1#N=1#"},
             {"no = at all", u"garbage", u"garbage", u"", u"garbage#N=1#"},
             {"no final separator", u"A=1#B=2", u"B", u"2", u"A=1#B=2#N=1#"},
             {"only separators", u"####", u"", u"", u"N=1#"},
             {"stray item separators", u"A=~~~#", u"A", u"~~~", u"A=~~~#N=1#"},
         }) {
        SCOPED_TRACE(c.what);
        point.SetXStr(X(c.stored));
        // Storing a damaged text does not repair it: it comes back unchanged, and only the SetFlag
        // below rewrites it.
        EXPECT_EQ(point.GetXStr(), X(c.stored));
        EXPECT_EQ(point.GetFlag(Q(c.name)), X(c.value));
        point.SetFlag(Q(u"N"), Q(u"1"));
        EXPECT_EQ(point.GetXStr(), X(c.afterSet));
    }
}

TEST_F(CentTest, TextsTheEngineCouldNotHandBackAreRefusedKeepingTheStoredOne) {
    cRect rect(vzBlockAddRect(model, 0, 0, 1, 1, 0, 0));
    // The longest text the engine hands back whole.
    const QString longest = QString(kMaxXStrLength - 1, QChar(u'x'));
    rect.SetXStr(longest);
    EXPECT_EQ(rect.GetXStr(), longest);
    // One character more is refused: the stored text stays.
    rect.SetXStr(longest + u'x');
    // The refusal is silent, so the only sign of it is that the earlier text is still there; it is
    // neither cut short nor cleared.
    EXPECT_EQ(rect.GetXStr(), longest);
    // A text with U+0000 would lose everything after it.
    rect.SetXStr(X(u"A=1#"));
    // The text is put together in pieces because X converts up to the first U+0000 and would lose
    // the rest of a single literal.
    QString withNul = X(u"A=1#B=");
    withNul += QChar(u'\0');
    withNul += X(u"2#");
    rect.SetXStr(withNul);
    EXPECT_EQ(rect.GetXStr(), X(u"A=1#"));
    // The same refusal must hold when the U+0000 arrives in a value through SetFlag instead of in
    // a whole text.
    rect.SetFlag(Q(u"B"), QString(QChar(u'\0')));
    EXPECT_EQ(rect.GetXStr(), X(u"A=1#"));

    // Edits that would grow the text past the limit are refused and the operations give the kept text.
    const QString big = QString(kMaxXStrLength - 3, QChar(u'v'));
    rect.SetXStr(X(u"A=1#"));
    rect.SetFlag(Q(u"Big"), big);
    EXPECT_EQ(rect.GetXStr(), X(u"A=1#"));
    // These two operations return the text the entity keeps, so a caller can see from the result
    // that the edit was refused.
    EXPECT_EQ(rect.XDataAddItem(Q(u"A"), big), X(u"A=1#"));
    EXPECT_EQ(rect.SetXDataItem(Q(u"A"), 1, big), X(u"A=1#"));
    // A single character is enough to exceed the limit here, because item 9000 needs 8999
    // separators in front of it.
    EXPECT_EQ(rect.SetXDataItem(Q(u"A"), 9000, Q(u"v")), X(u"A=1#"));
    EXPECT_EQ(rect.GetXStr(), X(u"A=1#"));
    // An edit right up to the limit is kept: "A=1#" + "B=" + value + "#" makes kMaxXStrLength - 1.
    const QString fits = QString(kMaxXStrLength - 1 - 7, QChar(u'w'));
    rect.SetFlag(Q(u"B"), fits);
    EXPECT_EQ(rect.GetFlag(Q(u"B")), fits);
    // The size confirms that this text sits exactly on the last accepted length, so the limit
    // applies to the whole text and not to the value.
    EXPECT_EQ(rect.GetXStr().size(), kMaxXStrLength - 1);
}

TEST_F(CentTest, ExtendedTextFollowsTheEntityThroughCopies) {
    cLine source(vzBlockAddLine(model, 0, 0, 1, 0));
    source.SetFlag(Q(u"Pièce"), Q(u"Cuisine"));
    cLine target(vzBlockAddLine(model, 0, 1, 1, 1));
    // CopyBase brings the extended text along with the entity's other common data, so the target
    // has the record without any SetFlag of its own.
    target.CopyBase(source.hEnt);
    EXPECT_EQ(target.GetFlag(Q(u"Pièce")), Q(u"Cuisine"));
    // The texts are separate afterwards.
    target.SetFlag(Q(u"Pièce"), Q(u"Salon"));
    // The target was changed after the copy; the source would read Salon too if both entities
    // shared one text.
    EXPECT_EQ(source.GetFlag(Q(u"Pièce")), Q(u"Cuisine"));
}

}  // namespace cent_xdata_test
