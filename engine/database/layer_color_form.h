#pragma once

#include <cstdint>

// The three forms in which the layer colour properties pass a colour through the engine's property
// exchange: 4101/4104 as text, 4102/4105 as a palette index, 4103/4106 as an RGB integer. Layers and the
// layer overrides of viewports answer them alike.
enum class VzLayerColorForm { Text, Index, Rgb };

// The form of a layer colour property id, and whether it names the fill colour; false for other ids.
bool LayerColorForm(int32_t id, VzLayerColorForm& form, bool& fill);
// Fills the exchange with the colour in the form: the text (and its RGB value in the integer slot); the
// index with the bool telling a palette-type value; the RGB value with the bool telling an RGB colour.
void GetLayerColor(uint32_t color, VzLayerColorForm form);
// Reads the colour from the exchange in the form. A text must name a colour (ByLayer and ByBlock
// refused); an index 0..256 or 259, any other leaving the colour; an RGB integer's low 24 bits. False only
// for a text that is no colour.
bool PutLayerColor(uint32_t& color, VzLayerColorForm form);

// The get and put of a colour property id on a pair of colour and fill colour: true when the id is one of
// 4101-4106 (then a put's result is in `answer`), false for every other id, nothing touched.
bool GetLayerColorProp(int32_t id, uint32_t color, uint32_t fillColor);
bool PutLayerColorProp(int32_t id, uint32_t& color, uint32_t& fillColor, bool& answer);
