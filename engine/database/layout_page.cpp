#include "database/layout_page.h"

#include "foundation/lang_table.h"

VzLayoutPage::VzLayoutPage(bool layout)
    : unit(layout ? 4 : 0), layoutFlag(layout ? 1 : 0), tabOrder(layout ? 1u : 0u) {
    if (!layout)
        SetName(EngineLangTable().Lookup(u"BLK_MODEL"));
}

void VzLayoutPage::SetName(std::u16string_view text) {
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos)
        text = text.substr(0, end);
    name.assign(text.substr(0, kMaxName));
}
