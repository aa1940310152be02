/*
 * Checks the ladder of time factors, where the global factor starts, and the strings that identify
 * the application. The ladder is walked with Faster, Slower and Reset and read back as number,
 * text and index. The window title and class are compared with literals, while the instance GUID
 * is checked by its form and then by its place in the instance name.
 */
#include "app/AppIdentity.h"
#include "app/TimeFactor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

TEST(TimeFactor, StartsAtOneAndStepsWithinTheTable)
{
    Core::TimeFactor factor;
    EXPECT_EQ(factor.GetFactor(), 1.0f);
    EXPECT_EQ(factor.GetFactorText(), "1.0");

    for (int i = 0; i < 4; ++i)
        factor.Faster();
    EXPECT_EQ(factor.GetFactor(), 100.0f);
    EXPECT_EQ(factor.GetFactorText(), "100.0");
    factor.Faster();
    EXPECT_EQ(factor.GetFactor(), 100.0f);

    factor.Reset();
    EXPECT_EQ(factor.GetFactor(), 1.0f);
    // The default is index 4, so the fifth step already pushes against the lower end and must
    // leave the index at 0.
    for (int i = 0; i < 5; ++i)
        factor.Slower();
    EXPECT_EQ(factor.GetIndex(), 0u);
    EXPECT_EQ(factor.GetFactorText(), "0.1");
    factor.Slower();
    EXPECT_EQ(factor.GetIndex(), 0u);
    EXPECT_FLOAT_EQ(factor.GetFactor(), 0.1f);
}

TEST(TimeFactor, TextOfEveryFactor)
{
    Core::TimeFactor factor;
    factor.Reset();
    for (int i = 0; i < 4; ++i)
        factor.Slower();
    std::string texts;
    // Nine texts for nine factors; the Faster after the last text happens at the top and changes
    // nothing.
    for (int i = 0; i < 9; ++i) {
        texts += factor.GetFactorText() + " ";
        factor.Faster();
    }
    EXPECT_EQ(texts, "0.1 0.2 0.3 0.5 1.0 3.0 10.0 30.0 100.0 ");
}

TEST(TimeFactor, GlobalStartsAtTheDefault)
{
    EXPECT_EQ(Core::timeFactor.GetIndex(), Core::TimeFactor::kDefaultIndex);
}

TEST(AppIdentity, SingleInstanceNameIsProductAndFixedGuid)
{
    const std::string guid = Core::kInstanceGuid;
    ASSERT_EQ(guid.size(), 36u);
    // The form is 8-4-4-4-12 with upper-case digits. The casts are needed because the character
    // functions are undefined for negative char values.
    for (size_t i = 0; i < guid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(guid[i], '-');
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(guid[i])) && !std::islower(static_cast<unsigned char>(guid[i])));
    }
    EXPECT_EQ(std::string(Core::kSingleInstanceName), std::string("Vantorel-") + guid);
}

TEST(AppIdentity, WindowTitleStartsAsProductTitle)
{
    EXPECT_EQ(Core::WindowTitle(), "Vantorel");
    EXPECT_STREQ(Core::kWindowClassName, "VantorelWindowClass");
}
