#pragma once
// What the rich-text tests share: the log in a folder of the test's own, a game
// state whose properties the texts read, and a bitmap font of known metrics.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/files_fixture.h"
#include "render/ResourceManagerImpl.h"
#include "render/texture_helpers.h"
#include "support/MapGameInfo.h"
#include "support/PropertyTexts.h"
#include "support/TempFolder.h"
#include "support/TestFont.h"

namespace guitest {

// "log.htm" in a folder of its own for the object's life, read back by Count.
using files_test::LogCapture;

// The property store that rich texts read for its life, as in the game.
class MapGameInfo : public testsupport::MapGameInfo {
    testsupport::PropertyTexts texts_;
};

// Metrics of the fonts the layout tests use (support/TestFont.h): "default"
// of line height LineHeight and "tall" of TallLineHeight.
constexpr int LetterWidth = 10;
constexpr int SpaceWidth = 5;
constexpr int LineHeight = 20;
constexpr int TallLineHeight = 30;

// The device fixture with the two test fonts uploaded.
class FontTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        testsupport::LoadTestFont("default", LineHeight, LetterWidth, SpaceWidth);
        testsupport::LoadTestFont("tall", TallLineHeight, LetterWidth, SpaceWidth);
    }
};

}  // namespace guitest
