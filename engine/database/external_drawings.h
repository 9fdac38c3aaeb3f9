#pragma once

class VzDrawing;

// Lets go of the external drawings that the drawing's external references hold (reference counts of the
// engine's list of loaded external drawings), freeing those no drawing uses any more. External references
// come with a later addition; until then a drawing holds none and this does nothing.
void ReleaseExternalDrawings(VzDrawing& drawing);
