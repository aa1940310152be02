#pragma once

#include <deque>
#include <memory>
#include <string>

#include "MM/AudioChannel.h"
#include "MM/OggDecoder.h"

namespace MM {

using EndCallback = void (*)(void* argument);

// A stream decoder with the file it reads, so a looping stream can reopen it.
struct StreamReader {
    std::unique_ptr<OggDecoder> decoder;
    std::string path;
};

// One playing sound: its source, the stream readers feeding it (front first)
// and the sounds queued to take its place when it ends.
struct Channel {
    std::unique_ptr<AudioChannel> source;
    std::deque<StreamReader> readers;
    float volume = 1.0f;
    float fadeTarget = 1.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float volumeFactor = 1.0f;
    bool loop = false;
    EndCallback callback = nullptr;
    void* callbackArgument = nullptr;
    std::unique_ptr<Channel> successor;
    int volumeMode = 0;
    std::string sampleName;
    bool pausable = true;
    // A fade ended in a stop: the source counts as finished once it is not playing.
    bool stopping = false;
};

}  // namespace MM
