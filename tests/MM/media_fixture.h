/*
 * Gives decoder tests a temporary folder and a clock that stands still until a test moves it.
 * SetUp installs the counter before the test body can make a decoder, and TearDown takes it out
 * again, so the swapped clock ends with the test.
 */
#pragma once
// Generated Ogg files in a temporary folder, and a hand-driven counter for
// the decoders' clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/Timer.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

class MediaTest : public ::testing::Test {
public:
    static inline int64_t ticks = 0;  // milliseconds
    static int64_t Counter() { return ticks; }

protected:

    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        ticks = 1000000;
        Timer::SetCounter(&Counter, 1000);
    }
    void TearDown() override { Timer::SetCounter(nullptr, 0); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.Path() + "/" + name;
        EXPECT_TRUE(SampleData::WriteBytes(path, bytes));
        return path;
    }

    static void Advance(int milliseconds) { ticks += milliseconds; }

    static SampleData::ClipSpec RedThenBlue(int frames) {
        SampleData::ClipSpec clip;
        clip.frames = frames;
        clip.colour = [frames](int i) {
            // With 24 frames, pictures 0 to 11 are red and 12 to 23 blue.
            return i < frames / 2 ? SampleData::Rgb{255, 0, 0} : SampleData::Rgb{0, 0, 255};
        };
        return clip;
    }

    testsupport::TempFolder folder_{"mm_media_"};
};
