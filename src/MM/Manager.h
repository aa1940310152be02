#pragma once
// The one sound system: a table of sample descriptions, the channels playing
// them, three kind volumes in percent and an optional current music track.
// Every sound starts by sample id and comes back as a channel id above 0, or
// -1 when nothing plays. Time-dependent work (fades, requested source states,
// stream refills, removal of finished channels) happens in Update, which the
// update thread runs every 0.1 s.
//
// Lock order: the script lock, the screen's, the resource manager's, this
// lock, the OpenAL device's, the log's. Nothing holding this lock waits for
// an earlier one; end callbacks run under it and must not either.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MM/Channel.h"
#include "MM/Sample.h"

class FileStream;

namespace MM {

class Manager {
public:
    Manager();
    // Only a fallback: does nothing once Shutdown has run.
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    static Manager& Instance();

    bool AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                   const std::string& group, int volumeMode, float pan, bool pausable);
    void UploadSampleGroup(const std::string& group);
    void ReleaseSampleGroup(const std::string& group);

    int Play(const std::string& name, bool loop, float volume, bool isTrack, float speed);
    int PlaySample(const std::string& name, bool loop);
    // Whether a sample of that id was added; reports nothing.
    bool HasSample(const std::string& name);
    int PlaySampleAtSpeed(const std::string& name, float speed);
    bool PlayTrack(const std::string& name, bool loop, float volume);
    bool StopSample(int id);
    bool StopTrack();
    void Stop();
    bool IsSamplePlaying(int id);
    bool SetSampleVolume(int id, float volume);
    bool SetTrackVolume(float volume);
    float GetSampleVolume(int id);
    bool SetSamplePan(int id, float pan);
    void SetPause(bool pause);
    bool SetPauseSample(int id, bool pause);

    // Stored whatever else happens, so an options screen reads back what it set.
    void SetMusicVolume(float percent);
    void SetSoundVolume(float percent);
    void SetAmbienceVolume(float percent);
    float GetMusicVolume() const { return musicVolume_.load() * 100.0f; }
    float GetSoundVolume() const { return soundVolume_.load() * 100.0f; }
    float GetAmbienceVolume() const { return ambienceVolume_.load() * 100.0f; }
    int GetTrackId();
    void Freeze() { frozen_.store(true); }
    void Unfreeze() { frozen_.store(false); }
    int64_t GetMemoryUse() const;
    // The source of a channel, for checks of what it plays; null when absent.
    AudioChannel* GetChannelSource(int id);

    bool FadeSample(int id, float time, float volume);
    void Fade(float time, float volume);
    void FadeOutAllSample(float time);
    bool FadeOutTrack(float time);
    bool FadeInTrack(const std::string& name, float time, bool loop);
    void ChangeTrack(const std::string& name, float time);
    bool QueueSample(const std::string& name, int id, float volume);
    bool QueueTrack(const std::string& name, float volume);
    bool SetSampleCallback(int id, EndCallback callback, void* argument);

    // Starts the thread that ticks every 0.1 s; a second call does nothing.
    void StartUpdateThread();
    void Update(float seconds);
    // Ends the thread (no tick runs after it), frees every channel, buffer,
    // reader and memory stream and closes the device. From then on every
    // operation answers as without a device.
    void Shutdown();

    // Decodes a whole Ogg Vorbis stream into 16-bit interleaved samples.
    static bool LoadSoundFile(FileStream& stream, std::vector<char>& data, int& channels, int& rate, int& bits);

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    bool DeviceReady();
    void SortSamples();
    Sample* FindSample(const std::string& name);
    Channel* FindChannel(int id);
    bool StartChannel(Channel& channel, Sample& sample, float speed);
    std::unique_ptr<AudioChannel> DecodedSource(FileStream& stream, float speed, bool loop);
    bool LoadCachedBuffer(Sample& sample);
    static std::unique_ptr<FileStream> OpenMemoryStream(const std::string& path);
    static std::unique_ptr<OggDecoder> OpenReader(const std::string& path);
    void ApplyGain(Channel& channel, bool isTrack);
    void ApplyAllGains();
    bool ReleaseChannel(int id, Channel& channel);
    void RefillStream(Channel& channel);
    void FreeSampleData(Sample& sample);
    void RunUpdateThread();
    void ChannelAdded() { channelCount_.fetch_add(1); }
    void ChannelRemoved() { channelCount_.fetch_sub(1); }

    std::map<int, std::unique_ptr<Channel>> channels_;
    std::map<std::string, int> playCounts_;
    std::deque<Sample> samples_;
    std::set<std::string> sampleIds_;
    bool unsorted_ = false;
    bool paused_ = false;
    std::atomic<bool> frozen_{false};
    int track_ = -1;
    std::atomic<float> musicVolume_{1.0f};
    std::atomic<float> soundVolume_{1.0f};
    std::atomic<float> ambienceVolume_{1.0f};
    std::string nextTrack_;
    float countdown_ = 0.0f;
    float fadeInTime_ = 0.0f;
    std::recursive_mutex lock_;

    int nextId_ = 1;
    std::atomic<bool> exit_{false};
    bool shutDown_ = false;
    float accumulated_ = 0.0f;
    static constexpr float kPeriod = 0.1f;
    std::atomic<int64_t> sampleCount_{0};
    std::atomic<int64_t> channelCount_{0};

    std::mutex threadMutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace MM
