#include "foundation/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdio>
#include <string>

namespace {

struct IntCase
{
    const char* text;
    int value;
};

void CheckAll()
{
    const IntCase decimal[] = {
        {"0", 0},       {"7", 7},         {"42", 42},        {"-42", -42},      {"0042", 0},
        {"012", 0},     {"12px", 12},     {"1.5", 1},        {"", 0},           {"-", 0},
        {"-x", 0},      {"x1", 0},        {" 5", 0},         {"-042", -42},     {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},         {"-2147483648", INT_MIN},             {"-99999999999", INT_MIN},
    };
    for (const auto& c : decimal)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';

    for (int value : {0, -120, 7, 1000000, INT_MAX, INT_MIN}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d", value);
        EXPECT_EQ(IntToString(value), expected);
    }
    EXPECT_EQ(IntToStringStream(-45), "-45");
    EXPECT_EQ(IntToStringStream(0), "0");

    const IntCase hex[] = {{"", 0}, {"FF", 255}, {"ff", 255}, {"1aB", 427}, {"12zz", 18}, {"FFFFFFFF", -1}};
    for (const auto& c : hex)
        EXPECT_EQ(HexToInt(c.text), c.value) << '"' << c.text << '"';
    const std::string digits = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(HexDigitChar(i), digits[i]);

    // Tar header numbers: spaces count as 0, the field's NUL ends it.
    const IntCase octal[] = {{"", 0}, {"17", 15}, {"-17", -15}, {"  17", 15}, {"0000000644", 420},
                             {"19", 1}};
    for (const auto& c : octal)
        EXPECT_EQ(OctalToInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(OctalToInt(std::string_view("12\0" "7", 4)), 10);

    struct FloatCase
    {
        const char* text;
        float value;
    };
    const FloatCase floats[] = {{"2.5", 2.5f},      {"  -3e2abc", -300.0f}, {"", 0.0f},   {"abc", 0.0f},
                                {"a12", 0.0f},      {"1,5", 1.0f},          {".5", 0.5f}, {"+7.25x", 7.25f},
                                {"1e-3", 0.001f}};
    for (const auto& c : floats)
        EXPECT_FLOAT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseFloat(std::string("3.75")), 3.75f);
    EXPECT_EQ(ParseFloat(nullptr), 0.0f);
}

} // namespace

TEST(NumberText, ReadAndWriteInTheCLocale) { CheckAll(); }

TEST(NumberText, IgnoreACommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
    CheckAll();
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(NumberText, ScanIntFollowsTheDecimalScan)
{
    int value = 99;
    EXPECT_FALSE(ScanInt("", value));
    EXPECT_FALSE(ScanInt("x5", value));
    EXPECT_FALSE(ScanInt("-", value));
    EXPECT_EQ(value, 99);
    EXPECT_TRUE(ScanInt("  -12px", value));
    EXPECT_EQ(value, -12);
    EXPECT_TRUE(ScanInt("+0042", value));
    EXPECT_EQ(value, 42);
}
