/*
 * Checks which targets may be handed to the desktop's opener, and that a message box without a
 * window does not hold up the program.
 */
#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpen.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

TEST(DesktopOpen, OnlyExistingRegularFilesAndWebAddressesArePassedOn) {
    const testsupport::TempFolder temp("vantorel-open-");
    ASSERT_TRUE(temp.Made());
    const std::string& folder = temp.Path();
    const std::string file = temp / "manual.pdf";
    std::fclose(std::fopen(file.c_str(), "w"));
    // The last row passes its length of 11 because a plain literal would end at the NUL and read
    // as a valid address.
    const struct {
        std::string target;
        bool openable;
    } cases[] = {
        {"https://example.com/game?id=1", true},
        {"HTTP://example.com", true},
        {file, true},
        {folder, false},                       // a folder
        {folder + "/missing.pdf", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"--help", false},                     // would be an option of the handler
        {"", false},
        {std::string("https://a\0b", 11), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.openable, Platform::IsOpenableTarget(c.target)) << c.target;
    EXPECT_FALSE(Platform::OpenWithDesktop(folder));
}

TEST(MessageBoxes, HeadlessSinkReturnsAtOnceAfterTheLogLine) {
    // The null window selects the case without a display, where a box waiting for a click would
    // never return; the two seconds only bound that wait.
    Platform::InstallMessageBoxSink(nullptr);
    const auto start = std::chrono::steady_clock::now();
    ErrorMessage("DirectX Version:", "Required DirectX 9.0 or latest");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The sink is shared by the whole process, so it is taken out again for later tests.
    SetMessageBoxSink(nullptr);
}

}  // namespace
