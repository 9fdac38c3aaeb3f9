#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fonts/qy_glyph.h"

// One entry of the glyph index of a vector font.
struct CQyFontIndexEntry {
    uint16_t code = 0;
    uint64_t offset = 0;  // of the glyph record from the start of the file
    // Null until read. A glyph never changes once stored, so copies of a font share it.
    std::shared_ptr<const CQyGlyph> glyph;
};

// The glyph index of a vector font, in ascending code order. A copy of the font (every text style that
// opens a loaded font holds one, and a drawing may have thousands of styles) shares the index of its source
// rather than holding one of its own: reading goes to the shared entries, and the first change made through
// Edit() gives the font its own copy, so no other font ever sees it.
class CQyFontIndex {
public:
    using Entry = CQyFontIndexEntry;
    using const_iterator = std::vector<Entry>::const_iterator;

    size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return entries_ ? entries_->cbegin() : const_iterator(); }
    const_iterator end() const { return entries_ ? entries_->cend() : const_iterator(); }
    const Entry& operator[](size_t i) const { return (*entries_)[i]; }

    // The entries, this font's own: copied first when another font shares them.
    std::vector<Entry>& Edit() {
        if (!entries_)
            entries_ = std::make_shared<std::vector<Entry>>();
        else if (entries_.use_count() > 1)
            entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        return *entries_;
    }
    // Shares the other index's entries.
    void ShareWith(const CQyFontIndex& other) { entries_ = other.entries_; }
    // Whether both indexes hold the same entries (shared, not copied).
    bool SharesWith(const CQyFontIndex& other) const { return entries_ && entries_ == other.entries_; }
    void clear() { entries_.reset(); }

private:
    std::shared_ptr<std::vector<Entry>> entries_;
};
