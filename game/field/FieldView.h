#pragma once
// The field's view on screen: (0, 0, 800, 600), spanning a wider window whole.
// Set once at start-up, before loader threads run; read by every field drawing.

#include "foundation/IRect.h"

extern IRect FieldViewRect;

// A window wider than 800 gets 800 plus twice the play area's x offset.
void SetFieldViewForWindow(int windowWidth, int playAreaOffsetX);
