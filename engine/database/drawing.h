#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
class VzDbSymbolTable;
class VzProgressBox;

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
    // 0..300 and -3..-1 are stored; other values ignored.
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
    VzProgressBox* progressBox = nullptr;  // not owned
    VzUndoList undo;
    uint8_t pickOnLocked = 0;           // property 3022
    CGePoint modelCentre{};
    double modelCentreScale = 0.0;
    uint8_t extentsWithOffLayers = 1;   // property 3019
    uint8_t transparencyPresent = 0;
    uint8_t fillStylesShown = 0;
    // Run-time spiral settings of the spiral command.
    double spiralRadius = 1.0;
    uint8_t spiralRadiusOnScreen = 0;
    uint8_t spiralOuterCircle = 0;

private:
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

    // Empties the tables in an order where no record is freed before the records that point to it.
    void ClearTables();
};

// Whether a code is one of the barcode type table (0, 1, 6, 7, 8, 9, 21, 22, 23, 24).
bool IsBarcodeTypeCode(int32_t code);
