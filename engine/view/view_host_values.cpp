// Values a host keeps in a view: ten integers, ten doubles and ten texts, unused by the engine.

#include "view/view_window.h"

namespace {

bool InSlots(int index) {
    return index >= 0 && index < VzWindow::kHostSlots;
}

}  // namespace

bool VzWindow::SetHostInt(int index, int64_t value) {
    if (!InSlots(index))
        return false;
    hostInts_[size_t(index)] = value;
    return true;
}

int64_t VzWindow::HostInt(int index) const {
    return InSlots(index) ? hostInts_[size_t(index)] : 0;
}

bool VzWindow::SetHostDouble(int index, double value) {
    if (!InSlots(index))
        return false;
    hostDoubles_[size_t(index)] = value;
    return true;
}

double VzWindow::HostDouble(int index) const {
    return InSlots(index) ? hostDoubles_[size_t(index)] : 0.0;
}

bool VzWindow::SetStringSlot(int index, std::u16string_view text) {
    if (!InSlots(index))
        return false;
    // An empty text frees the slot.
    std::u16string& slot = stringSlots_[size_t(index)];
    if (text.empty())
        std::u16string().swap(slot);
    else
        slot.assign(text);
    return true;
}

std::u16string_view VzWindow::GetStringSlot(int index) const {
    return InSlots(index) ? std::u16string_view(stringSlots_[size_t(index)]) : std::u16string_view();
}
