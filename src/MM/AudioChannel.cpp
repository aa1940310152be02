/*
 * Keeps one OpenAL source, the buffers queued on it and the device's buffer accounting in step.
 * AudioDeviceOpenAL builds a channel in stages, constructor, MakeSource, then SetUpSource; after
 * that QueueData adds sound, Process applies the latest request and retires played buffers, and
 * ResumeIfStarved restarts a source that ran dry. OpenAL calls are made under the device's
 * recursive lock, so the methods can call one another while holding it. A source_ of 0 means there
 * is no source. QueueData and the setters return true on failure, but MakeSource and SetUpSource
 * return true on success.
 */
#include "MM/AudioChannel.h"

#include <AL/al.h>

#include <algorithm>

#include "MM/AudioDeviceOpenAL.h"

namespace MM {

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;
}

AudioChannel::AudioChannel(int channels, int rate, bool loop, unsigned sharedBuffer)
    : loop_(loop), rate_(rate), format_(channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      sharedBuffer_(sharedBuffer) {}

AudioChannel::~AudioChannel() {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ != 0) {
        Process();
        // These buffers are still queued on the source, so OpenAL would refuse to delete them now;
        // the device retries later. The shared buffer is not in this list and outlives the
        // channel.
        for (unsigned buffer : ownBuffers_) AudioDeviceOpenAL::DeferBuffer(buffer);
        ownBuffers_.clear();
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        MM_CHECK_AL();
    }
    // Runs even when no source was made, because the device counts a channel before constructing
    // it.
    AudioDeviceOpenAL::ChannelGone();
}

bool AudioChannel::MakeSource() {
    Guard guard(AudioDeviceOpenAL::Lock());
    // Clears any older error, so the check below judges alGenSources alone. Reading the error
    // directly also keeps a shortage of sources out of the log.
    alGetError();
    alGenSources(1, &source_);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {  // AL_INVALID_VALUE, AL_OUT_OF_MEMORY: out of sources
        source_ = 0;
        return false;
    }
    return true;
}

bool AudioChannel::SetUpSource() {
    Guard guard(AudioDeviceOpenAL::Lock());
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    if (MM_CHECK_AL()) return false;
    // Without rolloff, distance does not lower the volume, so SetPan can move the source sideways
    // without making it quieter.
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    if (MM_CHECK_AL()) return false;
    alSourcef(source_, AL_MAX_DISTANCE, 1.0f);
    return !MM_CHECK_AL();
}

void AudioChannel::Process() {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0) return;
    // Taking and clearing in one atomic step means a request stored meanwhile waits for the next
    // call instead of being lost. Only the latest counts: play followed by pause before this point
    // just pauses.
    const int request = requested_.exchange(None);
    if (request != None) {
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        MM_CHECK_AL();
        if (request == Play) {
            // alSourcePlay on a source already playing would start it again from the beginning.
            if (state != AL_PLAYING) alSourcePlay(source_);
        } else if (request == Pause) {
            alSourcePause(source_);
        } else {
            alSourceStop(source_);
        }
        MM_CHECK_AL();
        applied_ = request;
    }
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    if (MM_CHECK_AL()) return;
    // The newest processed buffer stays until the next one is done with.
    if (processed > 1) --processed;
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (MM_CHECK_AL()) break;
        // The shared buffer is only unqueued; deleting it is left to whoever created it.
        if (buffer == sharedBuffer_) continue;
        AudioDeviceOpenAL::DeleteBuffer(buffer);
        // Forgetting the buffer here keeps the destructor from deferring it a second time.
        auto it = std::find(ownBuffers_.begin(), ownBuffers_.end(), buffer);
        if (it != ownBuffers_.end()) ownBuffers_.erase(it);
    }
}

bool AudioChannel::QueueData(const void* data, int length) {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0 || data == nullptr || length <= 0) return true;
    Process();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (MM_CHECK_AL()) return true;
    alBufferData(buffer, format_, data, length, rate_);
    if (MM_CHECK_AL()) {
        // The bytes are not counted yet, so this deletes directly; DeleteBuffer would subtract a
        // size that was never added.
        alDeleteBuffers(1, &buffer);
        alGetError();
        return true;
    }
    AudioDeviceOpenAL::AddBufferBytes(length);
    alSourceQueueBuffers(source_, 1, &buffer);
    if (MM_CHECK_AL()) {
        AudioDeviceOpenAL::DeleteBuffer(buffer);
        return true;
    }
    ownBuffers_.push_back(buffer);
    return false;
}

// A source stops by itself when its queue runs out, or at once if played while empty. applied_
// remembers that play was the last request carried out, which tells such a stop from a requested
// one.
void AudioChannel::ResumeIfStarved() {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0 || applied_ != Play) return;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (MM_CHECK_AL()) return;
    if (state != AL_PLAYING) {
        alSourcePlay(source_);
        MM_CHECK_AL();
    }
}

bool AudioChannel::IsPlaying() {
    const int request = requested_.load();
    // A waiting request answers for the source, so the result is already right between RequestPlay
    // and the next Process.
    if (request != None) return request == Play;
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    MM_CHECK_AL();
    return state == AL_PLAYING;
}

bool AudioChannel::IsFinished() {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0) return true;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    MM_CHECK_AL();
    if (state == AL_PLAYING) return false;
    // A source that is not playing but still has buffers queued counts as unfinished, unless a
    // stop request is waiting.
    return !(QueuedBuffers() > 0 && requested_.load() != Stop);
}

int AudioChannel::QueuedBuffers() {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0) return 0;
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    MM_CHECK_AL();
    return queued;
}

// Whole groups of four buffers, rounded down: 7 queued gives 1, 3 gives 0.
int AudioChannel::GetQueueLevel() { return QueuedBuffers() / 4; }

bool AudioChannel::SetGain(float gain) {
    Guard guard(AudioDeviceOpenAL::Lock());
    // Stored before the source check, so GetGain reports the value even when the call returns true
    // for lack of a source.
    gain_ = gain;
    if (source_ == 0) return true;
    alSourcef(source_, AL_GAIN, gain);
    return MM_CHECK_AL();
}

bool AudioChannel::SetPan(float pan) {
    Guard guard(AudioDeviceOpenAL::Lock());
    if (source_ == 0) return true;
    alSource3f(source_, AL_POSITION, pan * 100.0f, 0.0f, 0.0f);
    return MM_CHECK_AL();
}

bool AudioChannel::StopLooping() {
    Guard guard(AudioDeviceOpenAL::Lock());
    loop_ = false;
    if (source_ == 0) return true;
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    return MM_CHECK_AL();
}

}  // namespace MM
