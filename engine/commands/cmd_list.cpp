// The command list of a view: every id-only command, then every command class, in the order that is also the
// lookup order (the first command with an id or a word wins).

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "database/events_view.h"

namespace {

// One row per command that has only an id, a word and a key. BuildCommandList turns each row into
// a CCmd_CMD1, either directly or through AddGenericCommand, so a row carries no maker function
// and no flags.
struct GenericEntry {
    // The lookup takes the first match, so an id repeated further down, here or in
    // kCommandClasses, would never be reached by id.
    int32_t id;
    // Null for a command without a word, as in the row for 105. The pointer refers to a string
    // literal, which lives as long as the program.
    const char16_t* word;
    // Null independently of the word: GRID has a word and no key, while 105 has neither.
    const char16_t* key;
};

// The id-only commands appended directly.
constexpr GenericEntry kGenericCommands[] = {
    {101, u"GRID", nullptr},
    {103, u"PTRACK", nullptr},
    {102, u"OSNAP", nullptr},
    {104, u"SELOPTS", u"CMD_SELOPTS"},
    {105, nullptr, nullptr},
    {1011, nullptr, nullptr},
    {1012, nullptr, nullptr},
    {1015, nullptr, nullptr},
    {1016, nullptr, nullptr},
    {52, nullptr, nullptr},
    {55, u"PGMODEL", nullptr},
    {53, u"PGNEXT", nullptr},
    {54, u"PGPREV", nullptr},
    {56, nullptr, nullptr},
    {57, nullptr, nullptr},
    {58, nullptr, nullptr},
    {117, nullptr, nullptr},
    {501, u"LAYER", u"CMD_LAYER"},
    {503, u"COLOR", u"CMD_COLOR"},
    {504, u"FCOLOR", u"CMD_FCOLOR"},
    {505, u"LTYPE", u"CMD_LINETYPE"},
    {507, u"TSTYLE", u"CMD_TEXTSTYLE"},
    {511, u"PSTYLE", u"CMD_PNTSTYLE"},
    {512, u"DSTYLE", u"CMD_DIMSTYLE"},
    {513, u"MLSTYLE", u"CMD_MLSTYLE"},
    {515, u"LFILL", u"CMD_FILLING"},
    {516, u"LAYOUT", u"CMD_LAYOUT"},
    {517, u"XREFS", u"CMD_XREFS"},
    {451, nullptr, nullptr},
    {401, nullptr, nullptr},
    {402, nullptr, nullptr},
    {406, nullptr, nullptr},
    {404, nullptr, nullptr},
    {405, nullptr, nullptr},
    {439, nullptr, nullptr},
    {106, u"KBMOVE", u"MI_MOVEKB"},
    {522, u"DRWPRM", u"MI_DRWPROPS"},
    {523, u"SYSPRM", u"MI_SYSPROPS"},
    {234, u"ECW", u"CMD_ECW"},
    {244, u"BRI", u"CMD_BRI"},
    {236, u"PTARR", u"CMD_PTARR"},
    {118, u"SAVESTR", nullptr},
    {119, u"DELDUPVER", nullptr},
    {120, u"DELEXVER", nullptr},
    {239, u"SHAPE", nullptr},
    {136, u"UNHIDE", nullptr},
    {59, nullptr, nullptr},
    {60, nullptr, nullptr},
    {301, nullptr, nullptr},
    {302, u"TINLOADPT", u"CMD_TIN_LOADPT"},
    {304, nullptr, nullptr},
    {311, nullptr, nullptr},
    {322, nullptr, nullptr},
    {305, u"TINPROPS", u"CMD_TIN_PROPS"},
    {320, u"TINISO", u"CMD_TIN_GENISO"},
    {321, u"TINFILL", u"CMD_TIN_GENFILL"},
    {310, nullptr, nullptr},
    {325, u"TINZOOM", u"CMD_TIN_ZOOM"},
    {315, u"TINBNDAUTO", u"CMD_TIN_BNDAUTO"},
    {319, nullptr, nullptr},
    {313, nullptr, nullptr},
    {309, nullptr, nullptr},
    {318, nullptr, nullptr},
    {323, nullptr, nullptr},
    {326, u"ISODRW", u"ISO_INTO_DRW"},
    {327, u"TINTILES", nullptr},
    {324, u"TINZ", nullptr},
    {306, u"TINPTYPE", u"CMD_TIN_PTYPE"},
    {141, nullptr, nullptr},
    {113, u"SCALEB", nullptr},
};

// The id-only commands appended after 142.
constexpr GenericEntry kLaterGenericCommands[] = {
    {461, u"XHL", nullptr},
    {462, u"XHP", nullptr},
    {465, u"JOINALL", nullptr},
    {468, u"ENTEXT", nullptr},
    {469, u"JUMPS", nullptr},
    {470, u"UNSIMG", nullptr},
    {474, u"UPDATE", nullptr},
    {475, u"DELOVER", nullptr},
    {476, u"CMPD", nullptr},
    {32204, nullptr, nullptr},
    {32205, nullptr, nullptr},
    {32206, nullptr, nullptr},
    {32207, nullptr, nullptr},
};

// Separate bits, tested one by one in BuildCommandList, so a row could carry both. They act on
// different members of the command: kSkipRecent sets SkipRecent, kNoRecent clears Recent. Rows
// with 0 leave both as the constructor set them.
enum : uint8_t { kSkipRecent = 1, kNoRecent = 2 };

// One row per command with a class of its own. The id, word and key are handed to the maker, which
// passes them on to the constructor, as NewCCmd_LINE does, so the command learns its id and names
// from this table alone.
struct ClassEntry {
    int32_t id;
    const char16_t* word;
    const char16_t* key;
    VzCommandMaker make;  // null: an id-only command at this place of the list
    uint8_t flags;
};

// The position of a row decides its place in the list, not its id: ZOOM (51) comes after AREA
// (112) and before PRINT (3). Words and maker names are independent of each other, as with CIRC
// and NewCCmd_CIRCLE, so changing the typed word needs no change to the class. LMESH is the one
// row without a maker.
constexpr ClassEntry kCommandClasses[] = {
    {111, u"DIST", u"CMD_DIST", &NewCCmd_DIST, 0},
    {112, u"AREA", u"CMD_AREA", &NewCCmd_AREA, 0},
    {51, u"ZOOM", nullptr, &NewCCmd_ZOOM, 0},
    {3, u"PRINT", u"CMD_PRINT", &NewCCmd_PRINT, 0},
    {4, u"RASTER", u"CMD_RASTER", &NewCCmd_RASTERIZE, 0},
    {29999, u"AKAGRIP", nullptr, &NewCCmd_AKAGRIP, 0},
    {201, u"POINT", u"CMD_POINT", &NewCCmd_POINT, 0},
    {202, u"LINE", u"CMD_LINE", &NewCCmd_LINE, 0},
    {203, u"XLINE", u"CMD_XLINE", &NewCCmd_XLINE, 0},
    {204, u"LMESH", u"CMD_LMESH", nullptr, 0},
    {205, u"PLINE", u"CMD_PLINE", &NewCCmd_PLINE, 0},
    {206, u"SPLINE", u"CMD_SPLINE", &NewCCmd_SPLINE, 0},
    {207, u"RPOLYGON", u"CMD_RPOLYGON", &NewCCmd_RPOLYGON, 0},
    {243, u"BEZIER", u"CMD_BEZIER", &NewCCmd_BEZIER, 0},
    {242, u"MLINE", u"CMD_MLINE", &NewCCmd_MLINE, 0},
    {240, u"SKETCH", u"CMD_SKETCH", &NewCCmd_SKETCH, 0},
    {208, u"RECT", u"CMD_RECT", &NewCCmd_RECT, 0},
    {209, u"CIRC", u"CMD_CIRCLE", &NewCCmd_CIRCLE, 0},
    {210, u"ARC", u"CMD_ARC", &NewCCmd_ARC, 0},
    {211, u"ELL", u"CMD_ELLIPSE", &NewCCmd_ELLIPSE, 0},
    {212, u"TEXT", u"CMD_TEXT", &NewCCmd_TEXT, 0},
    {213, u"WTEXT", u"CMD_TEXTW", &NewCCmd_TEXTW, 0},
    {214, u"ATEXT", u"CMD_ATEXT", &NewCCmd_ATEXT, 0},
    {215, u"MTEXT", u"CMD_MTEXT", &NewCCmd_MTEXT, 0},
    {251, u"ATTDEF", u"CMD_ATTDEF", &NewCCmd_ATTDEF, 0},
    {217, u"BARCODE", u"CMD_BARCODE", &NewCCmd_BARCODE, 0},
    {221, u"DIMLIN", u"CMD_DIMLIN", &NewCCmd_DIMLIN, 0},
    {223, u"DIMALI", u"CMD_DIMALI", &NewCCmd_DIMALI, 0},
    {224, u"DIMORD", u"CMD_DIMORD", &NewCCmd_DIMORD, 0},
    {225, u"DIMRAD", u"CMD_DIMRAD", &NewCCmd_DIMRAD, 0},
    {226, u"DIMDIA", u"CMD_DIMDIA", &NewCCmd_DIMDIA, 0},
    {227, u"DIMANG", u"CMD_DIMANG", &NewCCmd_DIMANG, 0},
    {228, u"LEADER", u"CMD_LEADER", &NewCCmd_LEADER, 0},
    {231, u"ARROW", u"CMD_ARROW", &NewCCmd_ARROW, 0},
    {232, u"SPIRAL", u"CMD_SPIRAL", &NewCCmd_SPIRAL, 0},
    {233, u"HATCH", u"CMD_HATCH", &NewCCmd_HATCH, kSkipRecent},
    {235, u"VPORT", u"CMD_VPORT", &NewCCmd_VPORT, 0},
    {238, u"FACE", u"CMD_FACE", &NewCCmd_FACE, 0},
    {241, u"RPLAN", u"CMD_RPLAN", &NewCCmd_RPLAN, 0},
    {411, u"ERASE", u"CMD_ERASE", &NewCCmd_ERASE, kSkipRecent},
    {410, u"COPY", u"CMD_COPY", &NewCCmd_COPY, kSkipRecent},
    {412, u"MOVE", u"CMD_MOVE", &NewCCmd_MOVE, kSkipRecent},
    {413, u"ROTATE", u"CMD_ROTATE", &NewCCmd_ROTATE, kSkipRecent},
    {414, u"SCALE", u"CMD_SCALE", &NewCCmd_SCALE, kSkipRecent},
    {415, u"MIRROR", u"CMD_MIRROR", &NewCCmd_MIRROR, kSkipRecent},
    {443, u"OFFSET", u"CMD_OFFSET", &NewCCmd_OFFSET, 0},
    {416, u"EXPLODE", u"CMD_EXPLODE", &NewCCmd_EXPLODE, kSkipRecent},
    {417, u"SPLIT", u"CMD_SPLIT", &NewCCmd_SPLIT, kSkipRecent},
    {418, u"JOIN", u"CMD_JOIN", &NewCCmd_JOIN, kSkipRecent},
    {441, u"TRIM", u"CMD_TRIM", &NewCCmd_TRIM, 0},
    {442, u"EXTEND", u"CMD_EXTEND", &NewCCmd_EXTEND, 0},
    {444, u"BREAK", u"CMD_BREAK", &NewCCmd_BREAK, 0},
    {446, u"FILLET", u"CMD_FILLET", &NewCCmd_FILLET, 0},
    {510, u"IMAGE", u"CMD_IMAGE", &NewCCmd_IMAGE, 0},
    {452, u"IMGPOS", u"CMD_IMGPOS", &NewCCmd_IMGPOS, kSkipRecent},
    {403, u"CBPASTE", u"CMD_CBPASTE", &NewCCmd_PASTE, 0},
    {250, u"CLRECT", u"CMD_CLRECTS", &NewCCmd_CLRECT, 0},
    {508, u"BLOCK", u"CMD_BLOCK", &NewCCmd_BLOCK, kSkipRecent},
    {509, u"BLOCKS", u"CMD_BLOCKS", &NewCCmd_BLOCKS, 0},
    {216, u"INSERT", u"CMD_INSERT", &NewCCmd_INSERT, 0},
    {440, u"BASEPT", u"CMD_BASEPOINT", &NewCCmd_BASEPOINT, kNoRecent},
    {420, u"ORDER", u"CMD_ORDER", &NewCCmd_ORDER, 0},
    {431, u"ALIGN", u"CMD_ALIGN", &NewCCmd_ALIGN, kSkipRecent},
    {303, u"TINPT", u"CMD_TIN_ADDPT", &NewCCmd_TIN_ADDPT, kNoRecent},
    {316, u"TINBND", u"CMD_TIN_BND", &NewCCmd_TIN_BND, kNoRecent},
    {317, u"TINBNDED", u"CMD_TIN_BNDEDIT", &NewCCmd_TIN_BNDEDIT, kNoRecent},
    {308, u"TINDELPT", u"CMD_TIN_DELPT", &NewCCmd_TIN_DELPT, kNoRecent},
    {312, u"TINDELTR", u"CMD_TIN_DELTR", &NewCCmd_TIN_DELTR, kNoRecent},
    {314, u"TINSWAPTR", u"CMD_TIN_SWAPTR", &NewCCmd_TIN_SWAPTR, kNoRecent},
    {307, u"TINEDITPT", u"CMD_TIN_EDITPT", &NewCCmd_TIN_EDITPT, kNoRecent},
};

}  // namespace

// Fills commands_ in four stages: the direct id-only rows, then 142, the later id-only rows and
// finally the class rows. Since lookup goes by list order, moving a stage changes which command
// wins when two share an id or a word.
void VzCmdView::BuildCommandList() {
    // These rows go straight into the list without a test for an id already present, so the table
    // itself must not repeat one.
    for (const GenericEntry& e : kGenericCommands)
        commands_.Append(new CCmd_CMD1(*this, e.id, e.word, e.key));
    // Command 142 has no word and no key. It is created only when the list holds no command with
    // that id yet, which makes adding a row for 142 to the first table harmless: that row would
    // then be used instead.
    if (!FindCommandById(142))
        commands_.Append(new CCmd_CMD1(*this, 142, nullptr, nullptr));
    // From here on commands go through the Add functions rather than straight to Append.
    for (const GenericEntry& e : kLaterGenericCommands)
        AddGenericCommand(e.id, e.word, e.key);
    // Class rows come last, so an id-only command with the same id or word would be found before
    // the class and hide it.
    for (const ClassEntry& e : kCommandClasses) {
        // Without a maker there is no class to create. The row becomes an id-only command at this
        // very place, and its flags are not looked at, so setting flags on such a row has no
        // effect.
        if (!e.make) {
            AddGenericCommand(e.id, e.word, e.key);
            continue;
        }
        // The maker allocates the command and AddCommand takes it over. The code below uses the
        // returned pointer, not the maker's result, because AddCommand can return null; in that
        // case the flags and the shortcuts for this row are skipped.
        CBaseCmd* command = AddCommand(e.make(*this, e.id, e.word, e.key));
        if (!command)
            continue;
        // For HATCH, with flags 1, this test holds and the next one fails, so SkipRecent becomes
        // true and Recent keeps its value.
        if (e.flags & kSkipRecent)
            command->SkipRecent = true;
        // For BASEPT, with flags 2, it is the other way round: SkipRecent is untouched and Recent
        // becomes false.
        if (e.flags & kNoRecent)
            command->Recent = false;
        // The view keeps direct pointers to DIST (111) and AREA (112) besides their places in the
        // list. They are recognised by id, so renumbering either row in the table means changing
        // the number here too; otherwise the member would not be set by this loop.
        if (e.id == 111)
            distance_ = command;
        else if (e.id == 112)
            area_ = command;
    }
}
