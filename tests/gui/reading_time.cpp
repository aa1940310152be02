// How long the game state keeps a laid-out text on screen: the bytes of its
// words, wrapped or not, against the three bands of the reading factor.

#include <gtest/gtest.h>

#include "game/state/GameInfo.h"
#include "gui/TText.h"
#include "gui_support.h"

namespace {

using ReadingTime = guitest::FontTest;

TEST_F(ReadingTime, LettersFallIntoThreeBands)
{
    GameInfo info;
    info.SetReadingFactor(1.0f);
    const struct Case {
        const char* markup;
        const char* attributes;
        float seconds;
    } cases[] = {
        {"abcdefghijklmnopqrs", "", 3.8f},
        {"abcdefghijklmnopqrst", "", 2.0f},
        {"abcdefghijklmnopqrstuvwxyabcdefghijklmnopqrstuvwxyz", "", 4.59f},
        {"abcdefghijklmnopqrstuvwxyabcdefghijklmnopqrstuvwxy", "", 4.5f},
        // Spaces count for nothing, inside a word or at a wrap.
        {"abcd efgh ijkl", "width=100", 2.4f},
        {"ab {color=#ff0000}cd ef{} gh", "", 1.6f},
        // Bytes, not characters: four letters of two bytes each.
        {"\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA", "", 1.6f},
        {"", "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const TText text(c.markup, c.attributes);
        EXPECT_FLOAT_EQ(info.GetReadingTime(&text), c.seconds);
    }
    EXPECT_EQ(info.GetReadingTime(static_cast<const TText*>(nullptr)), 0.0f);

    info.SetReadingFactor(2.5f);
    EXPECT_FLOAT_EQ(info.GetReadingFactor(), 2.5f);
    const TText text("abcdefghijklmnopqrs");
    EXPECT_FLOAT_EQ(info.GetReadingTime(&text), 19 * 2.5f / 5);
}

}  // namespace
