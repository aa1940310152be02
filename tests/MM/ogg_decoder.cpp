// The Ogg decoder on generated files, its clock driven by a swapped counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MM/OggDecoderImpl.h"
#include "media_fixture.h"

using MM::OggDecoderImpl;
using SampleData::ClipSpec;
using SampleData::ToneSpec;

namespace {

class DecoderTest : public MediaTest {
protected:
    // The decoder is returned even when opening fails, so callers check opened_ first. OpenFile
    // prints its stream descriptions to stdout; they are kept in stdout_, and a second call
    // overwrites both members.
    std::unique_ptr<OggDecoderImpl> OpenDecoder(const std::string& path, bool allowDrop = true) {
        auto decoder = std::make_unique<OggDecoderImpl>(allowDrop, false);
        testing::internal::CaptureStdout();
        opened_ = decoder->OpenFile(path);
        stdout_ = testing::internal::GetCapturedStdout();
        return decoder;
    }

    // Steps until finished, taking every chunk; returns the chunk lengths.
    static std::vector<int> DrainAudio(OggDecoderImpl& decoder) {
        std::vector<int> lengths;
        // The limit on steps turns a decoder that doesn't finish into a failed check instead of a
        // test that hangs.
        for (int i = 0; i < 10000 && !decoder.IsFinished(); ++i) {
            decoder.Step();
            int length = 0;
            // Null means that this step left no chunk to take.
            if (decoder.GetAudioData(length) != nullptr) lengths.push_back(length);
        }
        return lengths;
    }

    bool opened_ = false;
    std::string stdout_;
};

TEST_F(DecoderTest, AudioOnlyFileGivesChunksOfAtMostOneSecond) {
    ToneSpec tone;
    tone.channels = 2;
    tone.rate = 44100;
    tone.seconds = 3.0;
    tone.noise = 0.2f;  // a bit rate at which a block holds well under a second
    // One second in bytes: 44100 frames of 2 channels with 2 bytes each, 176400.
    constexpr int second = 44100 * 2 * 2;
    auto decoder = OpenDecoder(Write("tone.ogg", SampleData::EncodeVorbisTone(tone)));
    ASSERT_TRUE(opened_);
    EXPECT_FALSE(decoder->HasVideo());
    int channels, rate, bits;
    decoder->GetAudioInfo(channels, rate, bits);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(bits, 16);
    EXPECT_FALSE(decoder->IsFinished());

    const std::vector<int> lengths = DrainAudio(*decoder);
    ASSERT_GE(lengths.size(), 3u);
    // The first block's packets run out long before a second is decoded.
    EXPECT_LT(lengths.front(), second);
    long total = 0;
    for (int length : lengths) {
        EXPECT_LE(length, second);
        // A stereo 16-bit frame has 4 bytes, and no chunk may split one.
        EXPECT_EQ(length % 4, 0);
        total += length;
    }
    // All 132300 frames arrive: nothing is lost or repeated where one chunk ends and the next
    // begins.
    EXPECT_EQ(total / 4, 3 * 44100);
    EXPECT_TRUE(decoder->IsFinished());
    EXPECT_TRUE(decoder->IsAudioDrained());
    int length = 0;
    EXPECT_EQ(decoder->GetAudioData(length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(DecoderTest, DescriptionLines) {
    ToneSpec tone;
    tone.channels = 2;
    tone.rate = 44100;
    tone.seconds = 0.5;
    OpenDecoder(Write("stereo.ogg", SampleData::EncodeVorbisTone(tone)));
    ASSERT_TRUE(opened_);
    EXPECT_EQ(stdout_, "Ogg logical stream 1001 is Vorbis 2 channel 44100 Hz audio.\n");

    ClipSpec clip = RedThenBlue(4);
    // Theora codes whole blocks of 16 pixels, so 60x40 is stored as 64x48. The offset (2,4) is
    // half of the 4 spare columns and 8 spare rows.
    clip.width = 60;
    clip.height = 40;
    auto decoder = OpenDecoder(Write("cropped.ogg", SampleData::EncodeTheoraClip(clip)));
    ASSERT_TRUE(opened_);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The text after "Encoded by " depends on the encoder library and is left open.
    EXPECT_EQ(stdout_.rfind("Ogg logical stream 2002 is Theora 64x48 24.00 fps 4:2:0 video\n"
                            "  Frame content is 60x40 with offset (2,4).\n"
                            "Encoded by ",
                            0),
              0u)
        << stdout_;
    int w, h, x, y;
    decoder->GetVideoInfo(w, h, x, y);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(decoder->GetPath(), folder_.Path() + "/cropped.ogg");
}

// Steps the decoder with the clock moved by step ms each time, taking what falls due.
int PlayPictures(OggDecoderImpl& decoder, int stepMs) {
    int shown = 0;
    for (int i = 0; i < 2000 && !decoder.IsFinished(); ++i) {
        decoder.Step();
        // Taking the picture hands it over, so each one is counted once. The clock moves only
        // afterwards, so a picture decoded in this step is judged at the time it was decoded.
        if (decoder.GetVideoFrame() != nullptr) ++shown;
        MediaTest::ticks += stepMs;
    }
    return shown;
}

TEST_F(DecoderTest, LatePicturesAreDroppedOnlyWhenAllowed) {
    const std::string path = Write("clip.ogg", SampleData::EncodeTheoraClip(RedThenBlue(24)));
    for (bool allowDrop : {true, false}) {
        auto decoder = OpenDecoder(path, allowDrop);
        ASSERT_TRUE(opened_);
        // At 24 pictures a second a step of 250 ms covers 6 of them, so the decoder falls behind
        // at once.
        const int shown = PlayPictures(*decoder, 250);
        // Dropped pictures are decoded as well, since later ones can be built on them; the count
        // is 24 in both runs.
        EXPECT_EQ(decoder->GetDecodedPictures(), 24);
        if (allowDrop) {
            EXPECT_GT(decoder->GetDroppedPictures(), 12);
            // Each picture is either shown or dropped, with none lost in between and none counted
            // twice.
            EXPECT_EQ(shown + decoder->GetDroppedPictures(), 24);
        } else {
            EXPECT_EQ(decoder->GetDroppedPictures(), 0);
            EXPECT_EQ(shown, 24);
        }
        EXPECT_TRUE(decoder->IsVideoDrained());
    }
}

TEST_F(DecoderTest, PausesLongerThanOneSecondDoNotAdvanceTheClock) {
    auto decoder = OpenDecoder(Write("clip.ogg", SampleData::EncodeTheoraClip(RedThenBlue(4))));
    // The first reading sets the start of the clock; each later one measures the time since the
    // reading before it.
    EXPECT_DOUBLE_EQ(decoder->GetTime(), 0.0);
    Advance(400);
    EXPECT_DOUBLE_EQ(decoder->GetTime(), 0.4);
    Advance(1500);
    // The gap of 1500 ms is over one second and is left out whole, not cut to a second. It still
    // moves the reference point: otherwise the next reading would see 2400 ms and leave that out
    // too.
    EXPECT_DOUBLE_EQ(decoder->GetTime(), 0.4);
    Advance(900);
    // 0.4 + 0.9: a gap of 900 ms counts in full.
    EXPECT_DOUBLE_EQ(decoder->GetTime(), 1.3);
    // One millisecond over the limit is enough for the gap to be left out.
    Advance(1001);
    EXPECT_DOUBLE_EQ(decoder->GetTime(), 1.3);
}

TEST_F(DecoderTest, PostProcessingFallsWhenLateAndRisesWithTimeToSpare) {
    auto decoder = OpenDecoder(Write("clip.ogg", SampleData::EncodeTheoraClip(RedThenBlue(72))));
    ASSERT_TRUE(opened_);
    const int maximum = decoder->GetPostProcessingMaximum();
    ASSERT_GT(maximum, 0);
    // The level starts at the top, so being late can only lower it.
    EXPECT_EQ(decoder->GetPostProcessingLevel(), maximum);
    // Late: the clock runs 5 frames per step.
    for (int i = 0; i < 6; ++i) {
        decoder->Step();
        decoder->GetVideoFrame();
        // A picture lasts about 41.7 ms at 24 a second, so 210 ms is five of them.
        Advance(210);
    }
    const int late = decoder->GetPostProcessingLevel();
    EXPECT_LT(late, maximum);
    // Catch up with the clock, then take each picture when due and step right
    // away: the next picture is judged a whole frame ahead.
    for (int i = 0; i < 20; ++i) decoder->Step();
    for (int ms = 0; ms < 1500 && !decoder->IsFinished(); ++ms) {
        // Stepping in the millisecond in which a picture falls due leaves about 41 ms for the next
        // one, which is the spare time that lets the level rise. Moving the clock by 1 ms catches
        // that moment.
        if (decoder->GetVideoFrame() != nullptr) decoder->Step();
        Advance(1);
    }
    EXPECT_GT(decoder->GetPostProcessingLevel(), late);
}

TEST_F(DecoderTest, FileWithNeitherStreamOpensAndFinishes) {
    auto decoder = OpenDecoder(Write("unknown.ogg", SampleData::UnknownStreamOnly()));
    ASSERT_TRUE(opened_);
    EXPECT_FALSE(decoder->HasAudio());
    EXPECT_FALSE(decoder->HasVideo());
    EXPECT_EQ(stdout_, "");
    for (int i = 0; i < 5; ++i) {
        // Having nothing to decode is no failure: Step still answers true, and five steps are
        // enough to reach the end of the file.
        EXPECT_TRUE(decoder->Step());
        int length = 0;
        EXPECT_EQ(decoder->GetAudioData(length), nullptr);
        EXPECT_EQ(decoder->GetVideoFrame(), nullptr);
    }
    EXPECT_TRUE(decoder->IsFinished());
}

TEST_F(DecoderTest, StreamBeginningAfterTheFirstDataPageIsNotPlayed) {
    ToneSpec first;
    first.seconds = 1.0;
    ToneSpec second;
    second.channels = 2;
    second.rate = 44100;
    second.seconds = 2.0;
    auto decoder = OpenDecoder(Write("late.ogg", SampleData::VorbisWithLateSecondStream(first, second)));
    ASSERT_TRUE(opened_);
    int channels, rate, bits;
    decoder->GetAudioInfo(channels, rate, bits);
    // The first stream is mono and the late one stereo, so the count tells which of them was
    // chosen.
    EXPECT_EQ(channels, 1);
    long total = 0;
    for (int length : DrainAudio(*decoder)) total += length;
    // Mono 16-bit frames have 2 bytes, so this is one second at 22050 Hz, the first tone alone.
    // The other stream would have added 352800 bytes.
    EXPECT_EQ(total / 2, 22050);
}

void PutBigEndian(std::string& p, std::size_t at, unsigned value, int bytes) {
    // The highest byte goes first: 320 in 2 bytes is 01 40, and 5000 in 3 bytes is 00 13 88.
    // Theora headers store numbers this way, while Vorbis puts the lowest byte first.
    for (int i = 0; i < bytes; ++i) p[at + std::size_t(i)] = char((value >> (8 * (bytes - 1 - i))) & 0xFF);
}

TEST_F(DecoderTest, DamagedFilesFailWithTheirLine) {
    ToneSpec tone;
    tone.seconds = 0.5;
    ToneSpec badRate = tone;
    badRate.patchIdHeader = [](std::string& p) {  // rate, little-endian at byte 12
        const unsigned rate = 200000;
        for (int i = 0; i < 4; ++i) p[12 + std::size_t(i)] = char((rate >> (8 * i)) & 0xFF);
    };
    ToneSpec nineChannels = tone;
    // Byte 11 of the Vorbis identification header is the channel count.
    nineChannels.patchIdHeader = [](std::string& p) { p[11] = 9; };
    ClipSpec zeroRate = RedThenBlue(4);
    // Bytes 22 to 25 hold the numerator of the frame rate and bytes 26 to 29 the denominator; a
    // zero in either must be refused.
    zeroRate.patchIdHeader = [](std::string& p) { PutBigEndian(p, 22, 0, 4); };
    ClipSpec zeroDenominator = RedThenBlue(4);
    zeroDenominator.patchIdHeader = [](std::string& p) { PutBigEndian(p, 26, 0, 4); };
    ClipSpec oversized = RedThenBlue(4);
    oversized.patchIdHeader = [](std::string& p) {
        // The coded size is given in blocks of 16 pixels: 320 * 16 = 5120.
        PutBigEndian(p, 10, 320, 2);  // 5120 x 5120 coded
        PutBigEndian(p, 12, 320, 2);
        // The 5000 x 5000 picture with offset 0 fits inside the coded frame, so the header agrees
        // with itself and only its size is left to object to.
        PutBigEndian(p, 14, 5000, 3);
        PutBigEndian(p, 17, 5000, 3);
        p[20] = 0;
        p[21] = 0;
    };
    ClipSpec withSound = RedThenBlue(4);
    withSound.withSound = true;

    const std::string eof = "End of file while searching for codec headers.\n";
    const std::string vorbis = "Error parsing Vorbis stream headers; corrupt stream?\n";
    const std::string theora = "Error parsing Theora stream headers; corrupt stream?\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"cut_tone", SampleData::CutInsideHeaders(SampleData::EncodeVorbisTone(tone)), eof},
        {"cut_clip", SampleData::CutInsideHeaders(SampleData::EncodeTheoraClip(withSound)), eof},
        {"corrupt_vorbis", SampleData::VorbisWithCorruptHeader(tone), vorbis},
        {"vorbis_rate", SampleData::EncodeVorbisTone(badRate), vorbis},
        {"vorbis_channels", SampleData::EncodeVorbisTone(nineChannels), vorbis},
        {"theora_fps_numerator", SampleData::EncodeTheoraClip(zeroRate), theora},
        {"theora_fps_denominator", SampleData::EncodeTheoraClip(zeroDenominator), theora},
        {"theora_oversized", SampleData::EncodeTheoraClip(oversized), theora},
    };
    for (const auto& c : cases) {
        // OpenDecoder isn't used here, because it captures only stdout and these cases are about
        // stderr.
        auto decoder = std::make_unique<OggDecoderImpl>(true, false);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(decoder->OpenFile(Write(std::string(c.name) + ".ogg", c.bytes))) << c.name;
        // Streams recognised before the fault may already have been described on stdout; that text
        // is thrown away.
        testing::internal::GetCapturedStdout();
        // An exact comparison, so each fault prints its one line and nothing more.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.name;
        EXPECT_FALSE(decoder->HasAudio()) << c.name;
        EXPECT_FALSE(decoder->HasVideo()) << c.name;
        // After a failed open the decoder must stay usable as an object: no streams, and a Step
        // that answers false.
        EXPECT_FALSE(decoder->Step()) << c.name;
    }
}

TEST_F(DecoderTest, MissingOrNonOggFilesFailQuietly) {
    // One path with no file behind it and one with 9000 bytes that contain no Ogg page.
    for (const std::string& path : {folder_.Path() + "/none.ogg", Write("text.ogg", std::string(9000, 'x'))}) {
        auto decoder = std::make_unique<OggDecoderImpl>(true, false);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(decoder->OpenFile(path)) << path;
        // Unlike the damaged files above, these leave stderr empty; the caller learns of the
        // failure only from the result.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(decoder->Step());
    }
}

}  // namespace
