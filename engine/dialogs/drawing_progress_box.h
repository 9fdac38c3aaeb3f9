#pragma once

// Lets the drawing database drive the progress box of a drawing's load or save (DrawingProgressHooks);
// engine start-up registers it.
void RegisterDrawingProgressBox();
