/*
 * Checks the translation of SDL key codes to Windows virtual keys, and the question whether a
 * modifier key is held. The first is a plain table lookup; the second depends on SDL's modifier
 * state, which the test sets by hand.
 */
#include "platform/KeyCodes.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace {

TEST(KeyCodes, SdlKeysMapToWindowsVirtualKeys) {
    // Letters turn from SDL's lower case to upper case, so 'a' (97) becomes 65. Left and right
    // modifiers share one number here, and keys without a counterpart give 0.
    const struct {
        int sdl, virtualKey;
    } cases[] = {
        {SDLK_a, 'A'},        {SDLK_z, 'Z'},         {SDLK_0, '0'},         {SDLK_9, '9'},
        {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},      {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},      {SDLK_RALT, 18},       {SDLK_RETURN, 13},     {SDLK_KP_ENTER, 13},
        {SDLK_ESCAPE, 27},    {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},         {SDLK_SPACE, 32},
        {SDLK_LEFT, 37},      {SDLK_DOWN, 40},       {SDLK_DELETE, 46},     {SDLK_F1, 112},
        {SDLK_F4, 115},       {SDLK_F10, 121},       {SDLK_F12, 123},       {SDLK_KP_0, 96},
        {SDLK_KP_9, 105},     {SDLK_KP_PLUS, 107},   {SDLK_SEMICOLON, 186}, {SDLK_QUOTE, 222},
        {SDLK_PAGEUP, 33},    {SDLK_HOME, 36},       {SDLK_AUDIOPLAY, 0},   {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.virtualKey, Platform::VirtualKeyFromSdl(c.sdl)) << c.sdl;
}

}  // namespace

namespace {

TEST(KeyCodes, TheLeftAndRightControlKeysAreToldApart) {
    const struct {
        SDL_Keymod mods;
        bool control, left, right;
    } cases[] = {
        {KMOD_NONE, false, false, false},
        {KMOD_LCTRL, true, true, false},
        {KMOD_RCTRL, true, false, true},
        {static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_RCTRL), true, true, true},
        {KMOD_LSHIFT, false, false, false},
    };
    for (const auto& c : cases) {
        SDL_SetModState(c.mods);
        // 17 stands for either control key, 162 for the left one and 163 for the right.
        EXPECT_EQ(Platform::IsVirtualKeyHeld(17), c.control) << c.mods;
        EXPECT_EQ(Platform::IsVirtualKeyHeld(162), c.left) << c.mods;
        EXPECT_EQ(Platform::IsVirtualKeyHeld(163), c.right) << c.mods;
    }
    // SDL keeps this state for the whole process, so it is cleared for later tests.
    SDL_SetModState(KMOD_NONE);
}

}  // namespace
