/*
 * Gives code that holds only a view, a command id and two strings a way to create commands without
 * seeing their classes. Each function here has the exact shape of VzCommandMaker, so its address
 * can sit in a table and be called through the pointer. The makers for BREAK and CIRCLE simply
 * pass their four arguments to the constructor and return the new object as a CBaseCmd pointer.
 * Making a command does not run it: the run begins with Start, goes on through the mouse and text
 * handlers, and cleans up in Finish.
 */
#pragma once

// The makers of the view's command classes, one for each class. The command list (cmd_list.cpp) calls them
// in its order; each class's file defines its maker. Classes not built yet are made by
// cmd_pending.cpp as commands that say they are not available.

#include <cstdint>

// Forward declarations are enough because the makers only pass references and return pointers. The
// conversion from a derived command to CBaseCmd needs the full class, so it happens in the file
// that defines the maker.
class CBaseCmd;
class VzCmdView;

using VzCommandMaker = CBaseCmd* (*)(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);

// Keep the parameter list the same in the declaration, the definition and VzCommandMaker.
// Parameter types are part of a C++ function's identity, so a definition with a different list is
// a separate overload, and using the one declared here then fails at link time.
CBaseCmd* NewCCmd_DIST(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_AREA(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ZOOM(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_PRINT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_RASTERIZE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_AKAGRIP(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_POINT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_LINE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_XLINE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_PLINE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_SPLINE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_RPOLYGON(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_BEZIER(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_MLINE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_SKETCH(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_RECT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
// The class sits in an unnamed namespace, so this maker is the only way to create it from another
// file. Start takes 1, 2 or 3 for centre and radius, two points or three points, and stores it
// less one; any other value keeps the mode already set. In the radius step, typing "D=10" gives
// radius 5. With two points, (0,0) and (10,0) give centre (5,0) and radius 5.
CBaseCmd* NewCCmd_CIRCLE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ARC(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ELLIPSE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TEXT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TEXTW(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ATEXT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_MTEXT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ATTDEF(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_BARCODE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_DIMLIN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_DIMALI(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_DIMORD(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_DIMRAD(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_DIMDIA(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_DIMANG(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_LEADER(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ARROW(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_SPIRAL(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_HATCH(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_VPORT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_FACE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_RPLAN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ERASE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_COPY(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_MOVE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ROTATE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_SCALE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_MIRROR(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_OFFSET(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_EXPLODE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_SPLIT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_JOIN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TRIM(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_EXTEND(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
// Works in two steps, both ended by the right button: the first moves on only if something is
// selected, the second breaks the entities and ends. A clicked break point is stored only when it
// hits a selected entity, up to 100 points. The selection is copied into live watches before
// cutting, because each break erases an entity and adds pieces, which would upset a walk over the
// selection itself.
CBaseCmd* NewCCmd_BREAK(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_FILLET(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_IMAGE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_IMGPOS(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_PASTE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_CLRECT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
// Unlike the next two, this class derives straight from CBaseCmd. Its definition record is a
// member that starts with mode 1 and keeps its values between runs of the same object.
CBaseCmd* NewCCmd_BLOCK(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
// Shares its temporary reference and placement steps with INSERT through CBlockPlaceCmd, so a
// change to that base affects both commands. It leaves the base's readouts and single-grip
// placement switched off.
CBaseCmd* NewCCmd_BLOCKS(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
// Turns on the readouts and single-grip placement that the shared base leaves off. Its Mode field
// chooses between the dialog (0) and repeating the last inserted block (1).
CBaseCmd* NewCCmd_INSERT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_BASEPOINT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ORDER(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_ALIGN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_ADDPT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_BND(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_BNDEDIT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_DELPT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_DELTR(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_SWAPTR(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
CBaseCmd* NewCCmd_TIN_EDITPT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
