#include "service/default_texts.h"

#include "database/events.h"
#include "foundation/lang_table.h"

namespace {

// Key and English text of every language key, in table order.
constexpr VzDefaultText kDefaultTexts[] = {
#include "service/default_texts.inc"
};

}  // namespace

std::span<const VzDefaultText> DefaultTexts() { return kDefaultTexts; }

void SetDefaultTexts() {
    VzLangTable& table = EngineLangTable();
    table.Clear();
    for (const VzDefaultText& entry : kDefaultTexts)
        table.Add(entry.key, entry.text);
    // The host's chance to add its own keys and change texts before it loads a translation.
    if (VzEventRecord* record = BeginEvent(VZ_EVENT_ADDSTR))
        CallEvent(record);
}
