#pragma once

// The document's window operations as the palette calls them. Some of them come with the document's window
// part: each call below reaches the document only while it declares the operation, and does nothing
// otherwise, so the palette builds whichever part is linked in.

#include "rectify/zorv.h"

namespace palette_zorv {

template <class Z = cZorv>
void ClickMode(Z* z) {
    if constexpr (requires(Z& d) { d.ClickMode(); })
        if (z)
            z->ClickMode();
}
template <class Z = cZorv>
void ActiveMode(Z* z, int mode) {
    if constexpr (requires(Z& d) { d.ActiveMode(mode); })
        if (z)
            z->ActiveMode(mode);
}
template <class Z = cZorv>
void SelectDist(Z* z) {
    if constexpr (requires(Z& d) { d.SelectDist(); })
        if (z)
            z->SelectDist();
}
template <class Z = cZorv>
void SelectAxe(Z* z) {
    if constexpr (requires(Z& d) { d.SelectAxe(); })
        if (z)
            z->SelectAxe();
}
template <class Z = cZorv>
void SelectDistR(Z* z, int key) {
    if constexpr (requires(Z& d) { d.SelectDistR(key); })
        if (z)
            z->SelectDistR(key);
}

}  // namespace palette_zorv
