// The start-up's graphics check, run before any window exists.
#include <gtest/gtest.h>

#include "platform/GLWindow.h"
#include "render/DirectXVersion.h"

TEST(GraphicsVersion, ProbeAnswersNinePointZeroAndLeavesNoContext)
{
    unsigned packed = 0;
    char text[8] = "x";
    ASSERT_TRUE(GetDirectXVersion(packed, text, sizeof text));
    EXPECT_EQ(0x90000u, packed);
    EXPECT_STREQ("9.0", text);
    EXPECT_FALSE(Platform::HasCurrentGLContext());

    char shortText[2] = "x";
    ASSERT_TRUE(GetDirectXVersion(packed, shortText, sizeof shortText));
    EXPECT_STREQ("9", shortText);  // cut to the given size
}
