#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/block_table.h"
#include "database/dim_style.h"
#include "database/drawing_aids.h"
#include "database/filling.h"
#include "database/image_table.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "database/units_record.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/item_list.h"
#include "foundation/live_registry.h"

class VzDbBlock;
class VzDbEntity;
class VzDbSymbolTable;
class VzProgressBox;
class VzStream;

// Handle tag of a drawing: every exported function that takes a drawing handle compares it.
inline constexpr uint32_t kVzDrawingTag = 0x1328D65;

// Line weight special values.
inline constexpr int32_t kVzLwByLayer = -1;
inline constexpr int32_t kVzLwByBlock = -2;
inline constexpr int32_t kVzLwDefault = -3;

// Drawing property ids used by the drawing object itself.
inline constexpr int32_t VZ_PROP_DRW_LWSCALE = 3094;

// The engine's drawing: the owner of its nine tables (and through them of every record, block and
// entity), the current settings new entities take, the settings the views read, the host's values, the
// undo list and the file name. Created by the exported create function (constructor, then
// ResetToDefaults) and destroyed by the exported delete function.
class VzDrawing {
public:
    static constexpr size_t kMaxFileName = 250;
    static constexpr int32_t kUserValueCount = 10;
    static constexpr int64_t kMaxXDataSize = 256000000;
    static constexpr int32_t kMaxColorChoices = 150;
    static constexpr int32_t kStandardColorChoices = 12;

    // Init: every field at its default, the units record reset, a new identifier, nine empty tables.
    // No default records (ResetToDefaults makes them).
    VzDrawing();
    // Free: clears the selections, then frees entities before the records they use, and the rest.
    ~VzDrawing();
    VzDrawing(const VzDrawing&) = delete;
    VzDrawing& operator=(const VzDrawing&) = delete;

    // ---- whole-drawing operations ----
    // Empties the drawing (release true; false does nothing): entities first (through the blocks' one
    // deletion path, so undo records and selections forget them), then the records; next id, highest id
    // read and active layout 0. Fires the layer table event (303).
    void Clear(bool release);
    // Empties the drawing and creates its default records, with events off for its duration.
    void ResetToDefaults();
    // Clears every block's selection (entity flags 0x4 and 0x8, lists, count, frame mode) and fires the
    // selection event (151) for each block that had one.
    void ClearSelections();
    // A new random identifier.
    void NewGuid();

    // ---- operations across all blocks and tables (drawing_ops.cpp) ----
    // Fixes a freshly read drawing up before it is used: current records, fonts, linetype shapes, point
    // style links, images, the model space first, every entity's references resolved (unresolvable ones
    // erased), all blocks recomputed, empty block definitions removed, colour choices collected, next id.
    // False when the block table holds no model space.
    bool PostLoad(VzProgressBox* progress);
    // Erases, quietly, every live entity whose referenced block leads back to the block holding it (a
    // damaged or hand-made file can hold such loops); returns how many. PostLoad runs it before anything
    // is recomputed.
    size_t BreakBlockReferenceLoops();
    // The blocks of the table, each after every block its live entities reference, in one depth-first walk
    // (linear in blocks and entities, no call stack used however deep the nesting). With `loopsBroken`, a
    // reference that closes a loop is erased quietly and counted there; without, it is only passed over.
    std::vector<VzDbBlock*> BlocksAfterTheirReferences(size_t* loopsBroken = nullptr);
    // Marks every entity changed and recomputes the blocks, each after the blocks it references, until none
    // is left changed (at most 1500 passes); then every block's extents, unless the passes ran out.
    void UpdateAllBlocks();
    // Recounts the use counts of the layer, linetype, text style, point style, fill style, image, block and
    // dimension style records (the table dialogs show them).
    void CountRecordUse();
    // Measures every text style that uses a system font (width and cap height ratios).
    void UpdateWinFonts();
    // Replaces the model space's entities by polylines (or, keeping curves, by lines, arcs and circles)
    // made from their drawn geometry.
    void ExplodeModel(bool keepCurves);

    // ---- the drawing file (drawing_file.cpp: the format; drawing_load.cpp: files and memory images) ----
    // Writes the whole drawing in the engine's format (version 160) at the stream's position, the preview
    // picture packed with zlib when one is given. True when the stream reports no error at the end.
    bool Write(VzStream& s, const void* preview, size_t previewSize) const;
    // Reads a drawing in the engine's format (versions 31..64 and 100..160) into this drawing, which the
    // caller has emptied. With headerOnly it stops after the identifier, description, user values and extra
    // data. On failure the stream's `result` holds 101, 102 or 103 (drawing_file.h) with the message put
    // into *errorText when given, or 0 for damaged or short input.
    bool Read(VzStream& s, std::u16string* errorText, bool headerOnly);
    // Saves under the file name ("vzd" in any letter case: the engine's format, written to a temporary file
    // that replaces the target only when complete). Other extensions go to the export plug-in registered
    // for them (DrawingPluginServices, false without one), which gets `callerValue` as its last argument;
    // the units and display record is the same after the plug-in as before it. `progress` (may be null) is
    // the drawing's progress box for the call (DrawingProgress). On success the changed flag is cleared
    // and the name becomes the drawing's file name. A name the drawing cannot keep whole (FileNameFits) is
    // refused before anything is written.
    bool SaveFile(std::u16string_view name, const void* preview, size_t previewSize, void* callerValue,
                  VzProgressBox* progress);
    // Loads a file into the drawing, with events off and the loading flag on while it reads. The name is
    // resolved as a name written on Windows may need ('\' read as '/' when no file has the name as given),
    // and the drawing takes the path of the file it read as its file name. A load that fails leaves the
    // drawing emptied to its defaults with its former file name; a file name the drawing cannot keep whole
    // (FileNameFits) is refused before anything changes, with DrawingNameTooLongText. With headerOnly only the
    // identifier, description, user values and extra data are replaced, and only when the whole header reads.
    bool LoadFile(std::u16string_view name, std::u16string* errorText, VzProgressBox* progress, bool headerOnly);
    // Loads a memory image that SaveToMemory made (`size` bytes); the drawing has no file name afterwards.
    // A failed load leaves the drawing emptied to its defaults.
    bool LoadFromMemory(const void* image, size_t size);
    // The same for an image of unknown extent (a copy of an image handed over without its length): it is
    // read as far as its own structure goes, which for a whole image is exactly its bytes; the caller
    // answers for handing a whole image. Damage the structure shows fails the load as above.
    bool LoadFromMemoryImage(const void* image);
    // Writes the drawing without preview into the buffer (null: only measures) and returns the image's
    // size plus 8; a buffer must be larger than the image. 0 when the drawing cannot be written.
    int64_t SaveToMemory(void* buffer, size_t size) const;

    // ---- drawing properties 3001..3289 through the engine's property exchange (drawing_props.cpp) ----
    // False for an id that is no drawing property, a kind the id does not take or a value its rule refuses.
    bool GetProp(int32_t id);
    bool PutProp(int32_t id, int32_t kind);

    // ---- ids ----
    // A new object id: next id + 1 (next id grows by one).
    uint64_t TakeNextId() { return ++nextId; }
    // With a non-zero id: raises next id to it when higher, returning whether it did. With 0: next id =
    // the largest id of all blocks, their entities and the records of the nine tables; true.
    bool ComputeNextId(uint64_t id);

    // ---- setters shared by the property functions and the file reader ----
    // At most 250 characters; a non-empty name without extension gets "." (unless it ends with one) and
    // "vzd". A null name empties the file name.
    void SetFileName(const char16_t* name);
    void SetFileName(std::u16string_view name);
    // The file name SetFileName makes of `name`.
    static std::u16string KeptFileName(std::u16string_view name);
    // Whether SetFileName keeps `name` whole (at most 250 characters, or a name that the default extension
    // completes). A drawing is loaded or saved only under such a name: a cut name would name another file.
    static bool FileNameFits(std::u16string_view name);
    const std::u16string& GetFileName() const { return fileName; }
    // A null or empty text leaves no description.
    void SetDescription(const char16_t* text);
    void SetDescription(std::u16string_view text);
    const std::u16string& GetDescription() const { return description; }
    bool HasDescription() const { return !description.empty(); }
    // The 10 user integers and doubles to 0, the user texts and the extra data freed.
    void ClearXData();
    // Frees the extra data; 1..256,000,000 allocates a zero-filled block (false when that fails); any
    // other size leaves none and returns false.
    bool SetXDataSize(int64_t size);
    const uint8_t* XData() const { return extraData.get(); }
    uint8_t* XData() { return extraData.get(); }
    int32_t XDataSize() const { return extraDataSize; }
    // User texts (properties 3280..3289): a non-empty text is kept, an empty one leaves none.
    void SetUserText(int32_t index, std::u16string_view text);
    std::u16string_view GetUserText(int32_t index) const;
    // A width of 0..32500 (thousandths of a millimetre) and -3..-1 are stored; other values ignored.
    static constexpr int32_t kMaxLineWeight = 32500;
    void SetLineWeight(int32_t value);
    // A value above 0 that differs is stored with event 134 and an undo record (3094) and sets the
    // changed flag; others ignored. Returns whether it was stored.
    bool SetLwScale(double scale);
    // Only the codes of the barcode type table.
    bool SetBarcodeType(int32_t code);
    // When the value changes: stores it and makes every barcode entity recompute.
    void SetSolidBarcodes(bool on);
    // Makes a block definition the current block (VzDbBlockTable::SetCurrentBlock); null gives false.
    bool SetCurBlock(VzDbBlock* block);
    // The 12 standard colour choices.
    void ResetColorChoices();
    // The standard choices, then the colour and the fill colour of every entity of every block, in
    // order, except ByBlock, palette colour 7, ByLayer and ByColor (each once, up to 150 values).
    void CollectColorChoices();
    // Appends a colour that is not yet a choice while fewer than 150 are held; true when appended.
    bool AddColorChoice(uint32_t color);
    // The same: the name under which the property rows add the colour they show.
    bool AddListColor(uint32_t color) { return AddColorChoice(color); }
    // Whether the colour is a choice; `index` (when given) gets the last position that holds it.
    bool FindColorChoice(uint32_t color, int32_t* index = nullptr) const;

    // ---- angle and length texts (drawing_texts.cpp) ----
    // An angle in radians as text in the drawing's angle format: measured from the base angle in the
    // drawing's direction, brought into [0, 2 pi) when `normalise` is set; `units` -1 takes the drawing's
    // angular units (0 and 4 decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians).
    std::u16string FormatAngle(double angle, int32_t units = -1, bool normalise = true) const;
    // A typed angle in `units` (-1: the drawing's) as an absolute angle in radians, the base angle and the
    // direction applied. Text without a number reads 0; always true.
    bool ParseAngle(std::u16string_view text, double& angle, int32_t units = -1) const;
    // A length or coordinate at the drawing's linear precision, trailing zeros dropped but one kept.
    std::u16string FormatLength(double value) const;

    // ---- cliprect: the active clip rectangle ----
    // The drawing's active clip rectangle (a live clip rectangle of the model space), or null. Cleared when
    // that entity is deleted and when the drawing is emptied. Kept as an entity: the database reads its
    // frame through the entity's clip slots (VzDbEntity::GetClipFrame).
    VzDbEntity* CurrentClipRect() const { return currentClipRect_; }
    void SetCurrentClipRect(VzDbEntity* rect) { currentClipRect_ = rect; }
    // ---- end cliprect ----

    // ---- tables ----
    VzDbBlockTable& Blocks() const { return *blockTable; }
    VzDbLayerTable& Layers() const { return *layerTable; }
    VzDbLinetypeTable& Linetypes() const { return *linetypeTable; }
    VzDbTextStyleTable& TextStyles() const { return *textStyleTable; }
    VzDbPntStyleTable& PointStyles() const { return *pointStyleTable; }
    VzDbDimStyleTable& DimStyles() const { return *dimStyleTable; }
    VzDbMlineStyleTable& MlineStyles() const { return *mlineStyleTable; }
    VzDbImageTable& Images() const { return *imageTable; }
    VzDbFillingTable& Fillings() const { return *fillingTable; }
    // The table of a record kind (1..6, 8, 9, 10), null for other kinds.
    VzDbSymbolTable* TableOfKind(int32_t kind) const;
    // The model space (the first block), null before ResetToDefaults.
    VzDbBlock* ModelSpace() const;
    // Takes a block that an undone step added, once the step can no longer be redone: it stays out of the
    // block table (the drawing is the one before the step) but lives on, for the erased entities that may
    // still name it, until the drawing is emptied or freed.
    void KeepDetachedBlock(VzDbBlock* block);

    // ---- fields ----
private:
    VzLiveMark live;  // first member: registered before anything else, unregistered last

public:
    uint64_t identifier = 0;
    uint32_t tag = kVzDrawingTag;
    uint8_t loading = 0;
    uint8_t recentFiles = 1;
    std::array<int32_t, kUserValueCount> userInts{};
    std::array<double, kUserValueCount> userDoubles{};
    VzDbBlock* activeLayout = nullptr;  // a block of kind 1 or 2
    uint32_t color = 0x80000100;        // ByLayer
    uint32_t fillColor = 0x80000100;
    double ltScale = 1.0;
    int32_t lineWeight = kVzLwByLayer;
    int32_t defaultLineWeight = 250;
    double lwScale = 0.2;
    int32_t lwDisplay = 2;
    int32_t barcodeType = 0;
    uint8_t solidBarcodes = 1;
    std::array<uint64_t, 6> contextTargets{};  // not saved
    uint8_t locked = 0;                 // property 3004
    uint8_t changed = 0;
    uint64_t nextId = 0;                // the largest object id in use
    int32_t blockRefGrips = 0;          // 0..2
    VzUnitsRecord units{};
    const int32_t* pickBoxSize = nullptr;  // the engine's pick box size, set by the views
    double minPixelSize = 0.0001;
    std::array<double, 4> limits{};     // xmin, ymin, xmax, ymax
    uint8_t limitsOn = 0;
    std::array<uint32_t, kMaxColorChoices> colorChoices{};
    int32_t colorChoiceCount = 0;
    VzGridPrm grid;
    VzOsnapPrm osnap;
    VzPtrackPrm ptrack;
    VzPointList pointList;
    VzSheetPrm rectSnap;
    uint64_t highestIdRead = 0;
    // Set only while the clipboard's image is written: a block carrying the clipboard mark then writes its
    // copied entities only. A mark read from a file or an image leaves nothing out of a save.
    bool writingClipboardImage = false;
    VzProgressBox* progressBox = nullptr;  // not owned
    VzUndoList undo;
    uint8_t pickOnLocked = 0;           // property 3022
    uint8_t syncZoom = 0;               // the layouts share the view of the shown one (Layouts manager)
    CGePoint modelCentre{};
    double modelCentreScale = 0.0;
    uint8_t extentsWithOffLayers = 1;   // property 3019
    uint8_t transparencyPresent = 0;
    uint8_t fillStylesShown = 0;
    // Run-time spiral settings of the spiral command.
    double spiralRadius = 1.0;
    uint8_t spiralRadiusOnScreen = 0;
    uint8_t spiralOuterCircle = 0;
    // Height of a clip rectangle's label as a part of the rectangle's height.
    double clipRectLabelFactor = 0.2;

private:
    VzDbEntity* currentClipRect_ = nullptr;  // not owned; see CurrentClipRect
    std::u16string fileName;
    std::u16string description;
    std::array<std::u16string, kUserValueCount> userTexts;
    // Allocated zero-filled by calloc, so that a large block costs no page until it is written.
    struct FreeDeleter {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, FreeDeleter> extraData;
    int32_t extraDataSize = 0;

    std::unique_ptr<VzDbBlockTable> blockTable;
    std::unique_ptr<VzDbLayerTable> layerTable;
    std::unique_ptr<VzDbLinetypeTable> linetypeTable;
    std::unique_ptr<VzDbTextStyleTable> textStyleTable;
    std::unique_ptr<VzDbPntStyleTable> pointStyleTable;
    std::unique_ptr<VzDbDimStyleTable> dimStyleTable;
    std::unique_ptr<VzDbMlineStyleTable> mlineStyleTable;
    std::unique_ptr<VzDbImageTable> imageTable;
    std::unique_ptr<VzDbFillingTable> fillingTable;

    // Blocks given to KeepDetachedBlock, owned.
    std::vector<VzDbBlock*> detachedBlocks_;

    // Empties the tables in an order where no record is freed before the records that point to it.
    void ClearTables();
    // Frees the kept detached blocks, their entities first (call after the tables' entities went).
    void FreeDetachedBlocks();

    // ---- drawing file helpers (drawing_load.cpp) ----
    // The settings a failed load puts back.
    struct KeptSettings;
    // Opens the file and reads it (ids by version); false when it cannot be opened or read.
    bool ReadFile(std::u16string_view name, std::u16string* errorText, bool headerOnly);
    // Replaces the header values (identifier, description, user values, extra data) by the file's, only
    // when the whole header reads.
    bool ReadHeaderOnly(std::u16string_view name, std::u16string* errorText);
    // Reads the drawing from a memory stream (one in error fails the read), with events off; a
    // failed load empties the drawing to its defaults with the settings of before.
    bool LoadMemoryStream(VzStream& s);
};

// Whether a file name has the extension of the engine's own drawing format ("vzd" in any letter case).
bool IsNativeDrawingFile(std::u16string_view name);
// Why a drawing is neither loaded nor saved under a name it cannot keep whole (VzDrawing::FileNameFits), in
// the engine's language: the name's length and the longest one kept.
std::u16string DrawingNameTooLongText(std::u16string_view name);

// Whether a code is one of the barcode type table (0, 1, 6, 7, 8, 9, 21, 22, 23, 24).
bool IsBarcodeTypeCode(int32_t code);

// Whether some entity of some block of the drawing is a filled shape with a translucent fill (drawn through
// the alpha pass of the views).
bool HasTranslucentFill(const VzDrawing& d);
