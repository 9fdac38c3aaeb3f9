#include "database/prop_exchange.h"

namespace {
VzPropExchange g_propExchange;
}  // namespace

void VzPropExchange::SetText(std::u16string_view value) { text.assign(value.substr(0, kMaxText)); }

VzPropExchange& EnginePropExchange() { return g_propExchange; }
