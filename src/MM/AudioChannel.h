#pragma once
// One OpenAL source playing either a shared buffer (a cached sample) or a
// queue of buffers of its own. Callers request a state; the owner's next
// Process carries it out.

#include <atomic>
#include <vector>

namespace MM {

class AudioChannel {
public:
    enum State { None = 0, Stop = 1, Play = 2, Pause = 3 };

    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    void RequestPlay() { requested_.store(Play); }
    void RequestPause() { requested_.store(Pause); }
    void RequestStop() { requested_.store(Stop); }

    // Carries out the request and unqueues processed buffers (all but the
    // last, which may still be the one playing).
    void Process();
    // Returns true on an OpenAL error.
    bool QueueData(const void* data, int length);
    void ResumeIfStarved();
    bool IsPlaying();
    bool IsFinished();
    int GetQueueLevel();
    bool SetGain(float gain);
    float GetGain() const { return gain_; }
    bool SetPan(float pan);
    bool StopLooping();
    bool IsLooping() const { return loop_; }

    unsigned GetSource() const { return source_; }
    int QueuedBuffers();
    std::size_t OwnBufferCount() const { return ownBuffers_.size(); }

private:
    friend class AudioDeviceOpenAL;
    AudioChannel(int channels, int rate, bool loop, unsigned sharedBuffer);
    bool MakeSource();
    bool SetUpSource();

    float gain_ = 1.0f;
    bool loop_;
    unsigned source_ = 0;
    int rate_;
    int format_;
    unsigned sharedBuffer_;
    std::atomic<int> requested_{None};
    int applied_ = None;
    std::vector<unsigned> ownBuffers_;
};

}  // namespace MM
