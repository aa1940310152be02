/*
 * Remembers the wanted cursor visibility and up to two cursor shapes for the whole process.
 * Showing and hiding record the wish even while SDL's video is down, but reach SDL only when it is
 * up.
 */
#include "platform/SystemCursor.h"

#include <SDL.h>

namespace Platform {
namespace {

SDL_Cursor* shapes[2] = {nullptr, nullptr};
bool shown = true;

}  // namespace

void ShowSystemCursor()
{
    shown = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void HideSystemCursor()
{
    shown = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

bool IsSystemCursorShown() { return shown; }

void SetSystemCursor(SystemCursorShape shape)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    const int index = shape == SystemCursorShape::Hand ? 1 : 0;
    // Made on first use, and made again if asked for after FreeSystemCursors has cleared the slot.
    if (!shapes[index])
        shapes[index] = SDL_CreateSystemCursor(index ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (shapes[index] && SDL_GetCursor() != shapes[index]) SDL_SetCursor(shapes[index]);
}

void FreeSystemCursors()
{
    for (SDL_Cursor*& cursor : shapes) {
        if (cursor) SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
}

}  // namespace Platform
