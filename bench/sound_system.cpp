// The sound system on a loopback device, each case beside the raw OpenAL
// calls for the same work in the same run:
// - a start of a cached sample (Play, and StopSample to keep the table flat)
//   against a source made over the buffer, played and deleted;
// - one tick with eight looping streams (with the 0.1 s of mixing that drains
//   their queues) against eight sources each given one decoded chunk when
//   their queue has room, and the same mixing.
#include <AL/al.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/OggDecoder.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

using MM::AudioDeviceOpenAL;

namespace {

// Each benchmark opens a loopback device at kRate, does its setup, and times either MM::Manager or
// plain OpenAL calls. A loopback device plays only as far as it is asked to render, so in the
// stream cases Mix is what uses up queued audio and makes the next Update or feed find work. The
// encoded test files are made once and shared through TheFiles.
constexpr int kRate = 22050;
constexpr int kStreams = 8;

// The folder is declared before the two paths because members initialise in that order and both
// paths are built from it. The same tone spec serves both files, so the music keeps the click's
// rate.
struct Files {
    Files() {
        SampleData::ToneSpec tone;
        tone.rate = kRate;
        tone.seconds = 0.5;
        SampleData::WriteBytes(click, SampleData::EncodeVorbisTone(tone));
        tone.seconds = 20.0;
        tone.noise = 0.05f;
        SampleData::WriteBytes(music, SampleData::EncodeVorbisTone(tone));
    }
    testsupport::TempFolder folder{"bench_sound_"};
    std::string click = folder.Path() + "/click.ogg";
    std::string music = folder.Path() + "/music.ogg";
};

// Built on the first call, which each caller makes during setup, so encoding is not timed.
const Files& TheFiles() {
    static Files files;
    return files;
}

// Renders 2205 frames, a tenth of a second; callers size the vector at two values per frame, 4410
// in all.
void Mix(std::vector<int16_t>& out) { AudioDeviceOpenAL::RenderLoopback(out.data(), kRate / 10); }

void BM_PlayCachedSample(benchmark::State& state) {
    AudioDeviceOpenAL::OpenLoopback(kRate);
    {
        MM::Manager sound;
        sound.AddSample("click", TheFiles().click, MM::ModeCache, 1000, 1.0f, "", 1, 0.0f, true);
        for (auto _ : state) {
            const int id = sound.PlaySample("click", false);
            benchmark::DoNotOptimize(id);
            sound.StopSample(id);
        }
        sound.Shutdown();
    }
}
BENCHMARK(BM_PlayCachedSample);

void BM_RawSourceOverBuffer(benchmark::State& state) {
    AudioDeviceOpenAL::OpenLoopback(kRate);
    // Half a second of audio, 11025 samples, as long as the click file.
    const std::vector<int16_t> samples(kRate / 2, 1000);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * 2), kRate);
    for (auto _ : state) {
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcef(source, AL_GAIN, 1.0f);
        alSourcePlay(source);
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    // The buffer can go only now that no source holds it; OpenAL refuses to delete one still
    // attached.
    alDeleteBuffers(1, &buffer);
    AudioDeviceOpenAL::Close();
}
BENCHMARK(BM_RawSourceOverBuffer);

void BM_TickEightStreams(benchmark::State& state) {
    AudioDeviceOpenAL::OpenLoopback(kRate);
    std::vector<int16_t> out(std::size_t(kRate / 10) * 2);
    {
        MM::Manager sound;
        sound.AddSample("music", TheFiles().music, MM::ModeStream, kStreams, 1.0f, "", 2, 0.0f, true);
        for (int i = 0; i < kStreams; ++i) sound.PlaySample("music", true);
        for (int i = 0; i < 20; ++i) {  // past the first fill
            sound.Update(0.1f);
            Mix(out);
        }
        for (auto _ : state) {
            // Update comes first so that it refills what the previous Mix used up.
            sound.Update(0.1f);
            Mix(out);
        }
        sound.Stop();
        sound.Shutdown();
    }
}
BENCHMARK(BM_TickEightStreams);

void BM_RawEightSourcesOneChunkEach(benchmark::State& state) {
    AudioDeviceOpenAL::OpenLoopback(kRate);
    std::vector<int16_t> out(std::size_t(kRate / 10) * 2);
    std::vector<std::unique_ptr<MM::OggDecoder>> readers;
    std::vector<ALuint> sources(kStreams);
    alGenSources(kStreams, sources.data());
    for (int i = 0; i < kStreams; ++i) {
        readers.push_back(MM::CreateOggDecoder(false, false));
        readers.back()->OpenFile(TheFiles().music);
    }
    // Frees played buffers, then queues at most one new chunk. The queue length is read after the
    // unqueuing because OpenAL counts processed buffers as queued too.
    auto feed = [&](int i) {
        ALint queued = 0, processed = 0;
        alGetSourcei(sources[i], AL_BUFFERS_PROCESSED, &processed);
        for (ALint p = 0; p < processed; ++p) {
            ALuint done = 0;
            alSourceUnqueueBuffers(sources[i], 1, &done);
            alDeleteBuffers(1, &done);
        }
        alGetSourcei(sources[i], AL_BUFFERS_QUEUED, &queued);
        // Integer division makes the limit 12 buffers: 11 / 4 is 2 and goes on, 12 / 4 is 3 and
        // returns.
        if (queued / 4 > 2) return;
        MM::OggDecoder& reader = *readers[i];
        // Reopening a finished reader is what loops the music.
        if (reader.IsFinished()) reader.OpenFile(TheFiles().music);
        const void* chunk = nullptr;
        int length = 0;
        // A step may yield no audio, so this repeats until a chunk appears or the file ends; in
        // the latter case nothing is queued and the next call reopens the file.
        while (!reader.IsFinished() && chunk == nullptr) {
            reader.Step();
            chunk = reader.GetAudioData(length);
        }
        if (chunk == nullptr) return;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, chunk, length, kRate);
        alSourceQueueBuffers(sources[i], 1, &buffer);
        ALint playing = 0;
        alGetSourcei(sources[i], AL_SOURCE_STATE, &playing);
        // Covers the first chunk as well as a source that ran dry, which OpenAL stops by itself.
        if (playing != AL_PLAYING) alSourcePlay(sources[i]);
    };
    for (int warm = 0; warm < 20; ++warm) {
        for (int i = 0; i < kStreams; ++i) feed(i);
        Mix(out);
    }
    for (auto _ : state) {
        for (int i = 0; i < kStreams; ++i) feed(i);
        Mix(out);
    }
    for (ALuint source : sources) {
        // Stopping marks the whole queue as processed, which lets the loop below unqueue and
        // delete every buffer, not just the played ones.
        alSourceStop(source);
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        for (ALint q = 0; q < queued; ++q) {
            ALuint done = 0;
            alSourceUnqueueBuffers(source, 1, &done);
            alDeleteBuffers(1, &done);
        }
    }
    alDeleteSources(kStreams, sources.data());
    readers.clear();
    AudioDeviceOpenAL::Close();
}
BENCHMARK(BM_RawEightSourcesOneChunkEach);

}  // namespace
