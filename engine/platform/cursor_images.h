#pragma once

// The pictures of the engine's own cursors (resource numbers 101 ... 134).

struct VzCursorImage {
    int id;
    int hotX, hotY;
    const char* const* rows;  // 32 rows of 32 characters: '#' black, 'o' white, '.' transparent
};

// Null for an id without a picture.
const VzCursorImage* FindCursorImage(int id);
