#pragma once

// The program's main window as the window tests open it: the engine kept for the next tests of the
// process, the folder box a new photo opens cancelled (under an X server as offscreen), shown at a given
// size with its first events handled.

#include <QApplication>

#include <memory>

#include "ui/divers.h"
#include "ui/main_window.h"

namespace main_window_for_test {

inline std::unique_ptr<TForm1> Open(int width, int height) {
    auto form = std::make_unique<TForm1>();
    form->ArreteMoteur = false;  // the engine serves the next tests of the process
    if (FDivers != nullptr)
        FDivers->Execute = [](TFDiagStandard&) { return 2; };
    form->resize(width, height);
    form->show();
    QApplication::processEvents();
    return form;
}

}  // namespace main_window_for_test
