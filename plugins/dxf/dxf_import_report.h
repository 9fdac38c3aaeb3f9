#pragma once

#include <cstdint>
#include <string>

// What an import kept only in part, and the French text that tells the host (the option "IMP_REPORT"): a
// drawing read from a file must never lose a part of what the file holds without its user being told.
class DxfImportReport {
public:
    // A multi-line text longer than the engine's multi-line texts hold: its start is kept.
    void AddCutMText() { ++cutMTexts_; }
    uint64_t CutMTexts() const { return cutMTexts_; }
    // "Lu en partie : 1 texte multiligne de plus de 7996 caractères (seul son début est gardé)." Empty when
    // everything was kept.
    std::u16string Text() const;

private:
    uint64_t cutMTexts_ = 0;
};
