// Drawing properties through the typed property functions: round trips, refused and ignored values,
// the current colours and records, limits and the extra data.

#include <cmath>
#include <numbers>
#include <vector>

#include "api_fixture.h"
#include "database/layer.h"
#include "database/undo.h"

namespace {

using DrawingPropTest = ApiTest;

// One put and what it must do. With accepted false the put has to answer 0 and the stored value
// has to stay as it was.
struct IntCase {
    int id;
    int value;
    bool accepted;
};

// The rows run in order on one drawing, so an accepted value is what the next refused row of the
// same id must find again: 3014 takes 2, refuses 3 and -1, and still reads 2. Keep an accepted row
// ahead of the refused ones where the kept value matters. The rows sit on both sides of the
// bounds, such as 1 to 5 for 3031 and 3 to 50 for 3172.
TEST_F(DrawingPropTest, IntegerPropertiesKeepTheirRanges) {
    const std::vector<IntCase> cases = {
        {3014, 2, true},   {3014, 3, false},  {3014, -1, false}, {3031, 5, true},   {3031, 1, true},
        {3031, 0, false},  {3031, 6, false},  {3032, 0, true},   {3032, 8, true},   {3032, 9, false},
        {3033, 4, true},   {3033, 5, false},  {3034, 8, true},   {3034, -1, false}, {3037, 20, true},
        {3037, 21, false}, {3038, -7, true},  {3040, 0, true},   {3040, 3, false},  {3091, 21, true},
        {3091, 2, false},  {3171, 512, true}, {3171, 16, true},  {3171, 100, false}, {3172, 3, true},
        {3172, 50, true},  {3172, 2, false},  {3172, 51, false}, {3173, 10, true},  {3173, 0, false},
        {3260, -12345, true}, {3269, 99, true},
    };
    for (const IntCase& c : cases) {
        // Read ahead of the put, because a refused row is compared with whatever the drawing held
        // at that moment.
        const int before = vzPropGetInt(drawing.get(), c.id);
        EXPECT_EQ(vzPropPutInt(drawing.get(), c.id, c.value), c.accepted ? 1 : 0) << c.id << " = " << c.value;
        EXPECT_EQ(vzPropGetInt(drawing.get(), c.id), c.accepted ? c.value : before) << c.id << " = " << c.value;
    }
}

struct DoubleCase {
    int id;
    double value;
    bool accepted;
};

// The bounds of 3041 are open: 99999.9 passes, while 0.0 and 100000.0 are refused. For 3181 the
// smallest accepted value is 1e-9 itself. The NAN row comes after it, so the read must still give
// 1e-9; a stored NAN would fail the comparison, since it equals nothing.
TEST_F(DrawingPropTest, DoublePropertiesKeepTheirRanges) {
    const std::vector<DoubleCase> cases = {
        {3039, -2.5, true},  {3041, 99999.9, true}, {3041, 100000.0, false}, {3041, 0.0, false},
        {3181, 0.0, false},  {3181, 1e-10, false},  {3181, 1e-9, true},      {3181, NAN, false},
        {3270, -1.25, true}, {3279, 1e300, true},
    };
    for (const DoubleCase& c : cases) {
        const double before = vzPropGetFloat(drawing.get(), c.id);
        EXPECT_EQ(vzPropPutFloat(drawing.get(), c.id, c.value), c.accepted ? 1 : 0) << c.id;
        EXPECT_EQ(vzPropGetFloat(drawing.get(), c.id), c.accepted ? c.value : before) << c.id;
    }
}

// For these ids the answer 1 does not mean that the value was stored. Each out-of-range put is
// therefore followed by a read that must give the earlier value, and a host has to do the same to
// learn whether its value was taken.
TEST_F(DrawingPropTest, IgnoredValuesReturnTrueAndChangeNothing) {
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3083, 5000.0), 1);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3083), 1.0);
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3083, 2.0), 1);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3083), 2.0);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3093, 5), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3093), 2);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3096, 40000), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3096), 250);
    // The integer counts thousandths of a millimetre, so 32501 is 32.501 mm, just over the limit,
    // and the earlier -1 stays.
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3095, 32501), 1);  // above 32.5 mm
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3095), -1);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3095, 350), 1);  // 0.35 mm
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3095), 350);
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3094, -1.0), 1);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3094), 0.2);
}

// The handler copies the event's values while it runs, and the checks read the copy after the put
// has returned. This relies on the event being delivered inside the put call.
TEST_F(DrawingPropTest, LineWeightDisplayChangeIsAnnounced) {
    struct Seen {
        int id = 0;
        int prop = 0;
        int oldValue = 0;
        int newValue = 0;
    } seen;
    // The lambda captures nothing, so that it can serve as a plain callback. The address of seen
    // travels as the last argument and comes back as property 12003 of the event, so seen must
    // outlive the put below.
    vzEventSetProc(VZ_EVENT_DRWPROP, [](void* e) {
        auto* s = static_cast<Seen*>(vzPropGetHandle(e, 12003));
        s->id = vzPropGetInt(e, 12001);
        s->prop = vzPropGetInt(e, 12021);
        s->oldValue = vzPropGetInt(e, 12023);
        s->newValue = vzPropGetInt(e, 12024);
    }, 0, &seen);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3093, 0), 1);
    EXPECT_EQ(seen.id, VZ_EVENT_DRWPROP);
    EXPECT_EQ(seen.prop, 3093);
    // 2 is the value a new drawing holds for 3093, the same one that the ignored put of 5 leaves
    // in place in the test above.
    EXPECT_EQ(seen.oldValue, 2);
    EXPECT_EQ(seen.newValue, 0);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3005), 1);  // the change marks the drawing changed
}

// Setting 1 first and 0 second makes at least one of the two puts a real change, whatever state
// the flag starts in.
TEST_F(DrawingPropTest, FlagsRoundTrip) {
    for (int id : {3004, 3005, 3011, 3019, 3022, 3131, 3132, 3133, 3134, 3186, 3092}) {
        EXPECT_EQ(vzPropPutBool(drawing.get(), id, 1), 1) << id;
        EXPECT_EQ(vzPropGetBool(drawing.get(), id), 1) << id;
        EXPECT_EQ(vzPropPutBool(drawing.get(), id, 0), 1) << id;
        EXPECT_EQ(vzPropGetBool(drawing.get(), id), 0) << id;
    }
}

TEST_F(DrawingPropTest, TextsRoundTrip) {
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3002, u"/tmp/plan"), 1);
    // A path without an extension gets .vzd added when it is stored, so this text does not come
    // back as it was put.
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3002)), u"/tmp/plan.vzd");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3003, u"Relevé n°2 — été"), 1);
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3003)), u"Relevé n°2 — été");
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3280)), u"");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3280, u""), 1);
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3280)), u"");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3289, u"user"), 1);
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3289)), u"user");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3001, u"00ab12"), 1);
    // The identifier is kept as a number and written in upper-case hexadecimal without leading
    // zeros, so 00ab12 comes back as AB12.
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3001)), u"AB12");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3001, u""), 1);  // a new random identifier
    // The new identifier is random, so the test can only require that it differs from the old one.
    EXPECT_NE(Text(vzPropGetStr(drawing.get(), 3001)), u"AB12");
}

TEST_F(DrawingPropTest, HandleSeedReadsAsTextAndInteger) {
    // The seed is chosen wider than 32 bits. The text shows all of it, while the integer read
    // keeps the low 32 bits: 0x1F0000002A loses 0x1F and leaves 0x2A. A host that needs the whole
    // seed must read the text.
    drawing->nextId = 0x1F0000002Aull;
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3006)), u"1F0000002A");
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3006), 0x2A);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3006, 1), 0);
}

TEST_F(DrawingPropTest, AngleBaseIsNormalisedAndDirectionTakesTwoKinds) {
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3035, 7.0), 1);
    // One full turn is taken off: 7.0 - 6.283185 leaves about 0.716815. The tolerance allows for
    // rounding in that subtraction.
    EXPECT_NEAR(vzPropGetFloat(drawing.get(), 3035), 7.0 - 2.0 * std::numbers::pi, 1e-12);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3036, 5), 1);
    // The direction has two states only, so the integer 5 is stored as 1. The integer and boolean
    // reads agree, and a double is refused.
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3036), 1);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3036), 1);
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3036, 0.0), 0);
    EXPECT_EQ(vzPropPutBool(drawing.get(), 3036, 0), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3036), 0);
}

TEST_F(DrawingPropTest, ViewColoursReadAsTextAndAcceptOnlyRgbTexts) {
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3055)), u"220, 220, 150");
    // Red is the lowest byte and blue the highest: 220, 220, 150 is DC, DC, 96 in hexadecimal,
    // which gives 0x96DCDC.
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3055), 0x96DCDC);
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3051, u"255, 0, 0"), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3051), 0x0000FF);
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3051, u"ByLayer"), 0);
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3051, u"red"), 0);  // a palette colour, not RGB
    // Both refused texts must leave the red of the earlier put in place.
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3051), 0x0000FF);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3057, 0x123456), 1);
    // The same byte order read backwards: 0x123456 has red 0x56 = 86, green 0x34 = 52 and blue
    // 0x12 = 18.
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3057)), u"86, 52, 18");
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3057, 1.0), 0);
}

// Several ids are views of one stored colour, so a put through one shows in the others. The
// boolean read tells whether the colour is of that view's kind, and the integer read gives a value
// even when it is not: ByLayer reads 0 as a boolean and 0xFFFFFF as an integer through 3065.
TEST_F(DrawingPropTest, CurrentColourViews) {
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3064, 256), 1);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3064), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3064), 256);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3065), 0);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3065), 0xFFFFFF);

    EXPECT_EQ(vzPropPutStr(drawing.get(), 3061, u"ByBlock"), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3064), 0);
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3061, u"no colour"), 0);
    EXPECT_EQ(vzPropPutBool(drawing.get(), 3062, 0), 1);  // ByLayer whatever the value
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3064), 256);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3064, 257), 0);  // no palette index
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3065, 0x7F123456), 1);
    // The top byte is dropped before storing, so 0x7F123456 becomes 0x123456. That byte must not
    // reach the stored colour, where the high bit marks a palette index.
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3065), 0x123456);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3065), 1);

    // The fill colour's text put reads the text register whatever the kind.
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3066, u"0, 255, 0"), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3070), 0x00FF00);
}

TEST_F(DrawingPropTest, CurrentRecordsByHandleAndName) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 0x80000001u, nullptr, -3);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3081, walls), 1);
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3081), walls);
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3081)), u"Walls");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3081, u"0"), 1);
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3081)), u"0");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3081, u"WALLS"), 1);  // names compare without case
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3081), walls);
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3081, u"nowhere"), 0);
    // A name that matches no layer leaves the current layer alone, unlike the current block, which
    // an unknown name clears.
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3081), walls);

    // A layer of another drawing, a linetype and a freed layer are refused.
    VzDrawing other;
    // The other drawing needs its default records so that it has a layer 0 of its own. The refusal
    // then rests on which drawing owns the layer, since the name exists in both.
    other.ResetToDefaults();
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3081, other.Layers().FindLayer(u"0")), 0);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3081, drawing->Linetypes().First()), 0);
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3081, 1), 0);
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3081), walls);

    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3151), ms);
    // Walls is the current layer at this point, so 3152 is shown to stay with layer 0 and not to
    // follow the current one.
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3152), drawing->Layers().FindLayer(u"0"));
    EXPECT_NE(vzPropGetHandle(drawing.get(), 3153), nullptr);
    EXPECT_NE(vzPropGetHandle(drawing.get(), 3156), nullptr);
    EXPECT_NE(vzPropGetHandle(drawing.get(), 3159), nullptr);
}

// 3089 takes block definitions and 3090 takes layouts, and each refuses the other kind. The
// definition and the layout are both made first so that each can be offered to the wrong property.
TEST_F(DrawingPropTest, CurrentBlockRules) {
    VzDbBlock* def = drawing->Blocks().AddBlockRecord();
    ASSERT_NE(def, nullptr);
    ASSERT_TRUE(drawing->Blocks().SetBlockName(def, u"Door"));
    VzDbBlock* layout = drawing->Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);

    EXPECT_EQ(vzPropPutStr(drawing.get(), 3089, u"door"), 1);
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3089), def);
    EXPECT_EQ(Text(vzPropGetStr(drawing.get(), 3089)), u"Door");
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3089, layout->GetName().c_str()), 0);
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3089), def);
    EXPECT_EQ(vzPropPutStr(drawing.get(), 3089, u"Unknown"), 0);
    // The put answered 0 and still cleared the current block. This differs from the layout name
    // refused above, which left Door in place, so a 0 here does not promise an unchanged drawing.
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3089), nullptr);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3089, def), 1);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3089, line), 0);  // no block at all

    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3090, layout), 1);
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3090), layout);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3090, def), 0);
    // Null is a valid value for 3090 and means no layout, so the put succeeds and the read gives
    // null.
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3090, nullptr), 1);
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3090), nullptr);
}

// 3182 with 3184, and 3183 with 3185, are lower and upper values of one range. A put that would
// cross them swaps the two: with 3184 at 10, putting 50 into 3182 leaves 10 below and 50 above. A
// caller may thus find its value under the other id.
TEST_F(DrawingPropTest, LimitsKeepTheirPairsOrdered) {
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3184, 10.0), 1);
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3182, 50.0), 1);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3182), 10.0);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3184), 50.0);
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3185, -4.0), 1);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3183), -4.0);
    EXPECT_EQ(vzPropGetFloat(drawing.get(), 3185), 0.0);
}

TEST_F(DrawingPropTest, UndoSwitchIsRefusedWhileAGroupIsOpen) {
    drawing->undo.BeginGroup();
    ASSERT_TRUE(drawing->undo.IsGroupOpen());
    // The current state is read, not assumed, so that both puts below ask for a real change of the
    // switch.
    const int before = vzPropGetBool(drawing.get(), 3021);
    EXPECT_EQ(vzPropPutBool(drawing.get(), 3021, before ? 0 : 1), 0);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3021), before);
    drawing->undo.EndGroup();
    EXPECT_EQ(vzPropPutBool(drawing.get(), 3021, before ? 0 : 1), 1);
}

// The pointer put carries no length, so the size in 3251 has to be set first and the caller's
// buffer must hold at least that many bytes.
TEST_F(DrawingPropTest, ExtraDataSizeAndCopy) {
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3251, 10), 1);
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3251), 10);
    unsigned char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3252, bytes), 1);
    const auto* stored = static_cast<const unsigned char*>(vzPropGetHandle(drawing.get(), 3252));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored[9], 10);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3252, nullptr), 1);  // nothing to copy from
    // Here 0 is the answer to a successful release, not a refusal. The pointer in stored must not
    // be read after this line.
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3251, 0), 0);           // frees the block
    EXPECT_EQ(vzPropGetHandle(drawing.get(), 3252), nullptr);
    EXPECT_EQ(vzPropPutHandle(drawing.get(), 3252, bytes), 1);     // size 0: nothing copied
}

TEST_F(DrawingPropTest, TranslucentFillIsFound) {
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3013), 0);
    // The fields are written straight into the entity, with no property put in between, so the
    // next read of 3013 has to find the fill by itself. An alpha of 128 out of 255 makes it
    // translucent.
    line->flags |= kEntClosed | kEntFilled;
    line->fillAlpha = 128;
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3013), 1);
}

TEST_F(DrawingPropTest, RegistersDoNotConvertBetweenKinds) {
    EXPECT_EQ(vzPropPutFloat(drawing.get(), 3039, 2.75), 1);
    // Each kind of value has its own register, and a read fills only the one of the property's
    // kind. Reading with the wrong function gives 0, not 2.75 cut down to 2.
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3039), 0);  // the double register was filled, not the integer one
    EXPECT_EQ(vzPropGetStr2(drawing.get(), 3039), 0);
    // An integer put of a flag reads the boolean register, which the last read cleared.
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3004), 0);
    // The put answers 1 although the flag stays 0. The outcome depends on the boolean read just
    // before it, so the order of these lines must be kept.
    EXPECT_EQ(vzPropPutInt(drawing.get(), 3004, 1), 1);
    EXPECT_EQ(vzPropGetBool(drawing.get(), 3004), 0);
    // A boolean put also fills the integer register: an integer property takes 1.
    EXPECT_EQ(vzPropPutBool(drawing.get(), 3031, 9), 1);
    // The boolean 9 arrives as 1, which lies in the 1 to 5 range of 3031; the integer 9 would be
    // out of range.
    EXPECT_EQ(vzPropGetInt(drawing.get(), 3031), 1);
}

TEST_F(DrawingPropTest, IdsThatAreNoDrawingPropertiesFail) {
    // These ids lie in the gaps of the drawing's number range. The text read also gives 0 for an
    // empty text, as it does for the background colour, so the put is checked as well.
    for (int id : {3007, 3012, 3042, 3058, 3088, 3098, 3160, 3174, 3187, 3253, 3290, 3299}) {
        EXPECT_EQ(vzPropPutInt(drawing.get(), id, 1), 0) << id;
        EXPECT_EQ(vzPropGetStr2(drawing.get(), id), 0) << id;
    }
}

}  // namespace
