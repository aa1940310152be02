/*
 * Maps SDL keycodes to virtual-key codes, and answers whether a code is held by running the same
 * mapping over the keys that are down. Contiguous key ranges are converted by arithmetic and the
 * rest by a linear search of the table. The held state comes from SDL's own modifier and keyboard
 * state, which follows the events pumped so far.
 */
#include "platform/KeyCodes.h"

#include <SDL.h>

namespace Platform {

namespace {

constexpr int kShift = 16, kControl = 17, kAlt = 18;
// The table folds both Control keys into 17; these tell them apart.
constexpr int kLeftControl = 162, kRightControl = 163;

struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

// Keys that are not letters, digits or keypad/function ranges.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},          {SDLK_CLEAR, 12},       {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},     {SDLK_LSHIFT, kShift},  {SDLK_RSHIFT, kShift},  {SDLK_LCTRL, kControl},
    {SDLK_RCTRL, kControl},  {SDLK_LALT, kAlt},      {SDLK_RALT, kAlt},      {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},       {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},         {SDLK_HOME, 36},        {SDLK_LEFT, 37},
    {SDLK_UP, 38},           {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},        {SDLK_SELECT, 41},
    {SDLK_EXECUTE, 43},      {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
    {SDLK_HELP, 47},         {SDLK_LGUI, 91},        {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93},
    {SDLK_SLEEP, 95},        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},   {SDLK_KP_DECIMAL, 110}, {SDLK_KP_DIVIDE, 111},  {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},  {SDLK_SEMICOLON, 186},  {SDLK_EQUALS, 187},     {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},  {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

}  // namespace

int VirtualKeyFromSdl(int key) {
    // SDL's letter keycodes are the lowercase characters, while the virtual-key codes are the
    // uppercase ones: 'c' gives 65 + 2 = 67.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // SDL places keypad 0 after keypad 9, so it needs a line of its own; keypad 5 gives 97 + 4 =
    // 101.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return 96;
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    // F13 does not follow F12 in SDL's keycodes, though the virtual-key codes run on from 123 to
    // 124.
    if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == key) return pair.virtualKey;
    return 0;
}

bool IsVirtualKeyHeld(int virtualKey) {
    const SDL_Keymod mods = SDL_GetModState();
    if (virtualKey == kShift) return (mods & KMOD_SHIFT) != 0;
    if (virtualKey == kControl) return (mods & KMOD_CTRL) != 0;
    // VirtualKeyFromSdl returns 17 for both Control keys, so the scan below could not find 162 or
    // 163.
    if (virtualKey == kLeftControl) return (mods & KMOD_LCTRL) != 0;
    if (virtualKey == kRightControl) return (mods & KMOD_RCTRL) != 0;
    if (virtualKey == kAlt) return (mods & KMOD_ALT) != 0;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // Goes through all scancodes because several keys can share one code: Return and keypad Enter
    // both give 13, and either one held is enough.
    for (int scancode = 0; scancode < count; ++scancode)
        if (state[scancode] &&
            VirtualKeyFromSdl(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode))) == virtualKey)
            return true;
    return false;
}

}  // namespace Platform
