#pragma once

// Scripted answers of file dialogs for tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/test_responder.h"

// Queues a file dialog that runs `check` on the request (may be empty) and then confirms with the path and
// filter index given; an empty path cancels.
inline void ExpectFileDialog(std::function<void(VzFileDialogRequest&)> check, std::u16string path,
                             int filterIndex = 1) {
    VzTestResponder::Expect(VzModalKind::FileDialog, [=](VzModal& modal) -> intptr_t {
        if (!modal.file) {
            ADD_FAILURE() << "a file dialog without its request";
            return 0;
        }
        if (check)
            check(*modal.file);
        if (path.empty())
            return 0;
        modal.file->path = path;
        modal.file->filterIndex = filterIndex;
        return 1;
    });
}
