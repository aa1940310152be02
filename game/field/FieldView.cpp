/*
 * Holds the shared view rectangle; an offset of 100 widens it to 1000.
 */
#include "game/field/FieldView.h"

IRect FieldViewRect(0, 0, 800, 600);

void SetFieldViewForWindow(int windowWidth, int playAreaOffsetX)
{
    FieldViewRect = IRect(0, 0, 800, 600);
    if (windowWidth > 800)
        FieldViewRect.width = 800 + 2 * playAreaOffsetX;
}
