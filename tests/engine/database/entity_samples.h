#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class VzDbBlock;
class VzDbEntity;
class VzDrawing;

// Populated samples of every entity class and table record kind, for the tests that write and read whole
// drawings. Every entity class added to the engine adds a maker for its type here: the round-trip test
// walks the types the engine can construct and fails for a type without a maker.

// Adds one entity of the maker's type to the block, with its own values set away from their defaults
// (and the common values through SetSampleCommonValues). Returns the entity, null when it cannot.
using EntitySampleMaker = std::function<VzDbEntity*(VzDbBlock& block)>;

// Type id -> maker.
const std::map<int16_t, EntitySampleMaker>& EntitySampleMakers();

// The entity type ids the engine's entity construction knows (ConstructEntity gives an entity).
std::vector<int16_t> ConstructibleEntityTypes();

// Gives an entity common values that differ from what a new entity gets: a layer, linetype and fill style
// of the sample tables when the drawing has them, colours, linetype scale, line weight, elevation, user
// key, fill transparency and extended data.
void SetSampleCommonValues(VzDbEntity& entity);

// Adds a populated record of every table kind (layer, linetype, text style, point style, dimension style,
// multiline style, image, fill style, block definition), each with values away from the defaults, and
// makes them current where a table has a current record. The block definition holds a line.
void AddSampleRecords(VzDrawing& drawing);

// Adds two layouts with their pages away from the defaults: "Sheet A3" (A3 landscape in inches, its sheet
// moved, its print settings and tab order changed, holding a line) and "Detail" (a custom sheet with a view
// rectangle of its own), and makes "Sheet A3" the active layout. Returns the two, null where one could not
// be added.
std::pair<VzDbBlock*, VzDbBlock*> AddSampleLayouts(VzDrawing& drawing);

// Sets the drawing's header values (user values, extra data, units, view colours, grid, snap, tracking,
// limits ...) away from their defaults.
void SetSampleHeader(VzDrawing& drawing);
