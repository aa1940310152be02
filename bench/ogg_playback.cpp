// The Ogg decoder's whole-file sound decode beside libvorbisfile's, and video
// playback through OggVideo (decode, conversion, upload) beside libtheora's
// decoding of the same frames alone. The ratios are our overhead.
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MM/OggDecoderImpl.h"
#include "MM/OggVideo.h"
#include "foundation/Timer.h"
#include "render_harness.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

namespace {

// One temporary folder serves every media file here. It is created on first use and lives until
// the process ends.
const testsupport::TempFolder& Folder() {
    static const testsupport::TempFolder folder("bench_ogg_");
    return folder;
}

// The tone is encoded on the first call only. Both sound benchmarks fetch the path before their
// timed loop, so encoding is never measured and both decode the same file.
const std::string& LongTone() {
    static const std::string path = [] {
        SampleData::ToneSpec tone;
        tone.channels = 2;
        tone.rate = 44100;
        tone.seconds = 30.0;
        tone.noise = 0.1f;
        const std::string p = Folder().Path() + "/tone30.ogg";
        SampleData::WriteBytes(p, SampleData::EncodeVorbisTone(tone));
        return p;
    }();
    return path;
}

constexpr int kVideoFrames = 48;

const std::string& Video() {
    static const std::string path = [] {
        SampleData::ClipSpec clip;
        clip.width = 640;
        clip.height = 360;
        clip.frames = kVideoFrames;
        // The colour changes with each frame so that no two are alike. The last frame, i = 47,
        // gives 235 and 20, so the values stay within a byte.
        clip.colour = [](int i) { return SampleData::Rgb{uint8_t(i * 5), uint8_t(255 - i * 5), 128}; };
        const std::string p = Folder().Path() + "/video.ogg";
        SampleData::WriteBytes(p, SampleData::EncodeTheoraClip(clip));
        return p;
    }();
    return path;
}

// A hand-driven clock: Timer reads it through Counter, and only the playback loop moves it, so
// playback does not depend on real time.
int64_t ticks = 0;
int64_t Counter() { return ticks; }

void BM_DecoderWholeFile(benchmark::State& state) {
    const std::string& path = LongTone();
    std::vector<char> pcm;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first iteration the vector no longer has to
        // grow and the loop measures mostly decoding.
        pcm.clear();
        MM::OggDecoderImpl decoder(true, false);
        decoder.OpenFile(path);
        while (!decoder.IsFinished()) {
            decoder.Step();
            // A step may yield no sound, in which case the pointer is null and nothing is
            // appended.
            int length = 0;
            if (const void* data = decoder.GetAudioData(length))
                pcm.insert(pcm.end(), static_cast<const char*>(data), static_cast<const char*>(data) + length);
        }
        benchmark::DoNotOptimize(pcm.data());
    }
    // The vector holds the last iteration's bytes, and each iteration decodes the same file, so
    // the product is the total. Thirty seconds of 16-bit stereo at 44100 Hz come to about 5.3
    // million bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pcm.size()));
}
BENCHMARK(BM_DecoderWholeFile)->Unit(benchmark::kMillisecond);

void BM_VorbisfileWholeFile(benchmark::State& state) {
    const std::string& path = LongTone();
    std::vector<char> pcm;
    char block[4096];
    for (auto _ : state) {
        pcm.clear();
        OggVorbis_File file;
        if (ov_fopen(path.c_str(), &file) != 0) {
            state.SkipWithError("ov_fopen failed");
            return;
        }
        int section = 0;
        // The arguments ask for little-endian, two-byte, signed samples. The loop ends on 0, the
        // end of the stream, and also on a negative error code.
        long got;
        while ((got = ov_read(&file, block, sizeof block, 0, 2, 1, &section)) > 0) pcm.insert(pcm.end(), block, block + got);
        // This also closes the file that ov_fopen opened.
        ov_clear(&file);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pcm.size()));
}
BENCHMARK(BM_VorbisfileWholeFile)->Unit(benchmark::kMillisecond);

// Every frame shown: the counter moves one frame per update.
void BM_OggVideoPlayback(benchmark::State& state) {
    bench::HeadlessDevice device(640, 360);
    if (!device.Ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    // With 24000 ticks to the second, the 1000 ticks added per update are exactly 1/24 s, the same
    // step that Update receives. The two must change together.
    Timer::SetCounter(&Counter, 24000);
    const std::string& path = Video();
    int shown = 0;
    for (auto _ : state) {
        OggVideo video(path, false, false, false);
        video.SetPaused(false);
        // Three times the frame count bounds the loop, at 144 updates, should the video never
        // report its end.
        for (int i = 0; i < kVideoFrames * 3 && !video.IsFinished(); ++i) {
            ticks += 1000;
            video.Update(1.0f / 24.0f);
        }
        shown += kVideoFrames;
    }
    // The test clock is withdrawn once the last video is gone, so later code is not left on a
    // counter that has stopped.
    Timer::SetCounter(nullptr, 0);
    state.SetItemsProcessed(shown);
}
BENCHMARK(BM_OggVideoPlayback)->Unit(benchmark::kMillisecond);

void BM_TheoraDecodeOnly(benchmark::State& state) {
    const std::string& path = Video();
    int frames = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        ogg_stream_state stream;
        bool streamReady = false;
        th_info info;
        th_comment comment;
        th_info_init(&info);
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;
        th_dec_ctx* decoder = nullptr;
        int headers = 0;
        for (;;) {
            char* buffer = ogg_sync_buffer(&sync, 4096);
            const std::size_t got = std::fread(buffer, 1, 4096, file);
            ogg_sync_wrote(&sync, long(got));
            if (got == 0) break;
            ogg_page page;
            while (ogg_sync_pageout(&sync, &page) > 0) {
                // The stream can only be set up once a page has given its serial number. The flag
                // also tells the cleanup whether there is a stream to clear.
                if (!streamReady) {
                    ogg_stream_init(&stream, ogg_page_serialno(&page));
                    streamReady = true;
                }
                ogg_stream_pagein(&stream, &page);
                ogg_packet packet;
                while (ogg_stream_packetout(&stream, &packet) > 0) {
                    // A Theora stream opens with three header packets. The decoder can be
                    // allocated only after the third, and continue keeps headers away from the
                    // frame decoding below.
                    if (headers < 3) {
                        if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++headers;
                        if (headers == 3) decoder = th_decode_alloc(&info, setup);
                        continue;
                    }
                    ogg_int64_t granule = 0;
                    // Zero means a new frame and a positive result a repeated one, so both are
                    // counted; negative results are errors and are skipped.
                    if (th_decode_packetin(decoder, &packet, &granule) >= 0) {
                        // The planes point into the decoder's own memory, so no pixels are copied
                        // or converted here.
                        th_ycbcr_buffer picture;
                        th_decode_ycbcr_out(decoder, picture);
                        benchmark::DoNotOptimize(picture[0].data);
                        ++frames;
                    }
                }
            }
        }
        // The decoder is still null if the headers never completed, and the stream is untouched if
        // no page arrived, so both are checked.
        if (decoder != nullptr) th_decode_free(decoder);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streamReady) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        std::fclose(file);
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_TheoraDecodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
