/*
 * Turns sample descriptions into playing OpenAL sources. Play looks a description up, StartChannel
 * gives it a shared buffer, a fully decoded file or a streaming reader, and the resulting Channel
 * enters channels_ under a new id. Fades and track changes are only recorded by their methods;
 * Update carries them out tick by tick, refills streams and passes ended channels to
 * ReleaseChannel, which puts the queued sound in place or lets the channel be erased. The sound
 * lock is recursive because the public methods call one another while holding it. Shutdown is
 * final: once exit_ is set, DeviceReady answers false.
 */
#include "MM/Manager.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>

#include "MM/AudioDeviceOpenAL.h"
#include "foundation/FileStream.h"
#include "foundation/Log.h"

namespace MM {

namespace {

// OpenAL takes a buffer's size as a signed 32-bit count.
constexpr std::size_t kMaxBlock = std::size_t(INT_MAX);

}  // namespace

Manager::Manager() = default;

Manager::~Manager() {
    if (shutDown_) return;
    // Stop has to come first: it needs DeviceReady, which fails once Shutdown has set exit_. Stop
    // also runs the end callbacks, which Shutdown does not.
    Stop();
    Shutdown();
}

Manager& Manager::Instance() {
    static Manager manager;
    return manager;
}

// exit_ is tested first, so that after Shutdown nothing asks EnsureOpen for the device again.
bool Manager::DeviceReady() { return !exit_.load() && AudioDeviceOpenAL::EnsureOpen(); }

// A sample without a group is loaded here, while one with a group is only described and waits for
// UploadSampleGroup. A cached sample that fails to load is not registered, so its id stays free
// for another try.
bool Manager::AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                        const std::string& group, int volumeMode, float pan, bool pausable) {
    Guard guard(lock_);
    if (!DeviceReady()) return false;
    if (sampleIds_.count(id) != 0) {
        LogError("Sample id given twice, the first description stays: " + id);
        return false;
    }
    Sample sample;
    sample.id = id;
    sample.path = path;
    sample.mode = mode;
    sample.mix = mix;
    sample.volumeFactor = volumeFactor;
    sample.group = group;
    sample.volumeMode = volumeMode;
    sample.pan = pan;
    sample.pausable = pausable;
    if (group.empty()) {
        if (mode == ModeCache && !LoadCachedBuffer(sample)) return false;
        if (mode == ModeStreamCache) sample.memoryStream = OpenMemoryStream(path);
    }
    samples_.push_back(std::move(sample));
    sampleIds_.insert(id);
    sampleCount_.fetch_add(1);
    // The new entry goes to the back of the table, so the next lookup has to sort before it can
    // search.
    unsorted_ = true;
    return true;
}

// Steps the decoder until the stream ends and appends each chunk to data. The result stays within
// INT_MAX bytes, which is what lets the callers cast data.size() to int.
bool Manager::LoadSoundFile(FileStream& stream, std::vector<char>& data, int& channels, int& rate, int& bits) {
    data.clear();
    auto decoder = CreateOggDecoder(false, false);
    if (!decoder->Open(stream) || !decoder->HasAudio()) return false;
    decoder->GetAudioInfo(channels, rate, bits);
    while (!decoder->IsFinished()) {
        decoder->Step();
        int length = 0;
        const char* chunk = static_cast<const char*>(decoder->GetAudioData(length));
        // A step may yield no audio; that is not the end of the stream, which only IsFinished
        // tells.
        if (chunk == nullptr || length <= 0) continue;
        // The vector grows geometrically: a long file is not copied once per chunk.
        bool grown = data.size() + std::size_t(length) <= kMaxBlock;
        if (grown) {
            try {
                data.insert(data.end(), chunk, chunk + length);
            } catch (const std::bad_alloc&) {
                grown = false;
            }
        }
        if (!grown) {
            LogError("Can't load sound file. Out of mem?");
            // Swapping with an empty vector gives the memory back at once; clear() would keep the
            // capacity.
            std::vector<char>().swap(data);
            return false;
        }
    }
    return true;
}

bool Manager::LoadCachedBuffer(Sample& sample) {
    FileStream stream;
    stream.Open(sample.path);
    std::vector<char> data;
    int channels = 0, rate = 0, bits = 0;
    if (!stream.IsOpen() || !LoadSoundFile(stream, data, channels, rate, bits)) return false;
    sample.buffer = AudioDeviceOpenAL::CreateBuffer(channels, rate, bits, data.data(), int(data.size()));
    // A buffer name of 0 means failure, and it leaves the sample looking unloaded, so a later
    // upload tries again.
    return sample.buffer != 0;
}

// The result is never null but may be a stream that failed to open; DecodedSource checks that when
// the sample is played.
std::unique_ptr<FileStream> Manager::OpenMemoryStream(const std::string& path) {
    // A packed entry is in memory already; otherwise the whole disk file is read.
    auto stream = std::make_unique<FileStream>(0);
    stream->Open(path);
    if (stream->IsOpen() && !stream->HasFile()) return stream;
    stream = std::make_unique<FileStream>(1);
    stream->Open(path);
    return stream;
}

std::unique_ptr<OggDecoder> Manager::OpenReader(const std::string& path) {
    auto reader = CreateOggDecoder(false, false);
    if (!reader->OpenFile(path)) return nullptr;
    return reader;
}

// The lock is taken anew for each sample, so other threads can play sounds between two slow loads.
// The table may grow in those gaps, which is why the loop uses an index and reads the size again
// on each pass.
void Manager::UploadSampleGroup(const std::string& group) {
    if (!DeviceReady()) return;
    for (std::size_t i = 0;; ++i) {
        Guard guard(lock_);
        if (i >= samples_.size() || exit_.load()) return;
        Sample& sample = samples_[i];
        if (sample.group != group) continue;
        // The tests for data already present make a second upload of the same group cheap.
        if (sample.mode == ModeCache && sample.buffer == 0) {
            if (!LoadCachedBuffer(sample)) LogError("cannot load \"" + sample.path + "\"");
        } else if (sample.mode == ModeStream && !sample.primedReader) {
            auto reader = OpenReader(sample.path);
            if (!reader) continue;
            // Runs the reader ahead until Step returns true or the stream ends, so the first play
            // of this sample need not open the file.
            while (!reader->IsFinished() && !reader->Step()) {
            }
            sample.primedReader = std::move(reader);
        } else if (sample.mode == ModeStreamCache && !sample.memoryStream) {
            sample.memoryStream = OpenMemoryStream(sample.path);
        }
    }
}

void Manager::FreeSampleData(Sample& sample) {
    if (sample.buffer != 0) {
        AudioDeviceOpenAL::DeleteBuffer(sample.buffer);
        sample.buffer = 0;
    }
    sample.memoryStream.reset();
    sample.primedReader.reset();
}

// Frees the loaded data but keeps the descriptions, so the samples can still be played:
// StartChannel then reads the file again.
void Manager::ReleaseSampleGroup(const std::string& group) {
    for (std::size_t i = 0;; ++i) {
        Guard guard(lock_);
        if (i >= samples_.size()) return;
        if (samples_[i].group == group) FreeSampleData(samples_[i]);
    }
}

// Sorting is put off until a lookup needs it, so adding many samples costs one sort. It moves the
// entries, so a Sample pointer from FindSample must not be kept beyond the lock.
void Manager::SortSamples() {
    if (!unsorted_) return;
    // Stable, so that of equal ids the first added stays first.
    std::stable_sort(samples_.begin(), samples_.end(),
                     [](const Sample& a, const Sample& b) { return a.id < b.id; });
    unsorted_ = false;
}

// Binary search for the first id not less than name. With ids a, c, e, g and name e: low 0 and
// high 3 give mid 1, c is less, low becomes 2; mid 2 is not less, high becomes 2, and entry 2 is
// compared.
Sample* Manager::FindSample(const std::string& name) {
    SortSamples();
    // With an empty table, size() - 1 would wrap round to a huge index.
    if (!samples_.empty()) {
        std::size_t low = 0, high = samples_.size() - 1;
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (samples_[mid].id < name)
                low = mid + 1;
            else
                high = mid;
        }
        // A name beyond the last id also ends on the last entry, so equality must be tested.
        if (samples_[low].id == name) return &samples_[low];
    }
    LogError("Sample not found: " + name);
    return nullptr;
}

Channel* Manager::FindChannel(int id) {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : it->second.get();
}

std::unique_ptr<AudioChannel> Manager::DecodedSource(FileStream& stream, float speed, bool loop) {
    std::vector<char> data;
    int channels = 0, rate = 0, bits = 0;
    if (!stream.IsOpen() || !LoadSoundFile(stream, data, channels, rate, bits)) return nullptr;
    // The speed is put into the declared rate: 44100 Hz samples at speed 1.5 are handed over as
    // 66150 Hz, which plays them faster and higher.
    return AudioDeviceOpenAL::CreateStreamChannel(channels, int(float(rate) * speed), bits, data.data(),
                                                  int(data.size()), loop);
}

// Picks the source by mode: a reader for streams, the shared buffer for cached samples, otherwise
// a whole decoded file. On false the channel may be partly filled, and the callers discard it.
bool Manager::StartChannel(Channel& channel, Sample& sample, float speed) {
    channel.volumeFactor = sample.volumeFactor;
    channel.volumeMode = sample.volumeMode;
    if (sample.mode == ModeStream) {
        // The primed reader is used up by the first play; later plays open a reader of their own.
        std::unique_ptr<OggDecoder> reader = std::move(sample.primedReader);
        if (!reader) reader = OpenReader(sample.path);
        if (!reader) return false;
        int channels = 0, rate = 0, bits = 0;
        reader->GetAudioInfo(channels, rate, bits);
        // The source starts without data, which RefillStream supplies during ticks. It is created
        // as not looping because a stream loops by reopening its file, not by repeating a buffer.
        channel.source =
            AudioDeviceOpenAL::CreateStreamChannel(channels, int(float(rate) * speed), bits, nullptr, 0, false);
        if (!channel.source) return false;
        channel.readers.push_back({std::move(reader), sample.path});
        return true;
    }
    if (sample.mode == ModeCache && sample.buffer != 0) {
        channel.source = AudioDeviceOpenAL::CreateBufferChannel(sample.buffer, channel.loop);
        if (!channel.source) return false;
        if (speed != 1.0f) {
            // A shared buffer has one rate: the pitch plays it at the asked speed.
            std::lock_guard<std::recursive_mutex> device(AudioDeviceOpenAL::Lock());
            alSourcef(channel.source->GetSource(), AL_PITCH, speed);
            MM_CHECK_AL();
        }
        return true;
    }
    if (sample.mode == ModeStreamCache) {
        if (!sample.memoryStream) sample.memoryStream = OpenMemoryStream(sample.path);
        // The kept stream serves every play of this sample and was left where the last decode
        // stopped, so it has to start over.
        sample.memoryStream->Rewind();
        channel.source = DecodedSource(*sample.memoryStream, speed, channel.loop);
        return channel.source != nullptr;
    }
    // Also reached by a cached sample whose buffer was not loaded or has been released: it is
    // decoded from its file for this one play.
    FileStream stream;
    stream.Open(sample.path);
    channel.source = DecodedSource(stream, speed, channel.loop);
    return channel.source != nullptr;
}

int Manager::Play(const std::string& name, bool loop, float volume, bool isTrack, float speed) {
    Guard guard(lock_);
    if (!DeviceReady()) return -1;
    Sample* sample = FindSample(name);
    if (sample == nullptr) return -1;
    auto count = playCounts_.find(name);
    // mix limits how many plays of one sample run at once: with mix 2, a third play gets -1 until
    // one of the first two is released.
    if (count != playCounts_.end() && count->second >= sample->mix) return -1;
    auto channel = std::make_unique<Channel>();
    channel->volume = volume;
    channel->loop = loop;
    channel->sampleName = name;
    if (!StartChannel(*channel, *sample, speed)) {
        LogError("Can't load sample: " + name);
        return -1;
    }
    ++playCounts_[name];
    const int id = nextId_;
    // Set before ApplyGain, so that a track with no volume kind of its own gets the music volume.
    if (isTrack) track_ = id;
    channel->pausable = sample->pausable;
    channel->source->RequestPlay();
    channel->source->SetPan(sample->pan);
    ApplyGain(*channel, id == track_);
    channels_.emplace(id, std::move(channel));
    ChannelAdded();
    ++nextId_;
    return id;
}

int Manager::PlaySample(const std::string& name, bool loop) { return Play(name, loop, 1.0f, false, 1.0f); }

bool Manager::HasSample(const std::string& name) {
    Guard guard(lock_);
    SortSamples();
    const auto at = std::lower_bound(samples_.begin(), samples_.end(), name,
                                     [](const Sample& sample, const std::string& id) { return sample.id < id; });
    return at != samples_.end() && at->id == name;
}

int Manager::PlaySampleAtSpeed(const std::string& name, float speed) {
    return Play(name, false, 1.0f, false, speed);
}

bool Manager::PlayTrack(const std::string& name, bool loop, float volume) {
    Guard guard(lock_);
    // The old track goes first, which also lowers its play count: a track with mix 1 can thus be
    // restarted by its own name.
    if (track_ > 0 && FindChannel(track_) != nullptr) StopSample(track_);
    track_ = Play(name, loop, volume, true, 1.0f);
    return track_ > 0;
}

bool Manager::StopSample(int id) {
    Guard guard(lock_);
    auto it = channels_.find(id);
    if (it == channels_.end()) return false;
    Channel& channel = *it->second;
    // ReleaseChannel returns false while a queued sound takes over, so a sound with two more
    // queued behind it needs three passes. The end callback, if set, runs on each pass.
    do {
        if (channel.source) channel.source->RequestStop();
    } while (!ReleaseChannel(id, channel));
    channels_.erase(it);
    ChannelRemoved();
    return true;
}

bool Manager::StopTrack() {
    Guard guard(lock_);
    return track_ > 0 && FindChannel(track_) != nullptr && StopSample(track_);
}

void Manager::Stop() {
    Guard guard(lock_);
    track_ = -1;
    if (!DeviceReady()) return;
    // The first entry is fetched anew each pass: a channel taken over by its queued sound is still
    // there and is stopped again until its queue is used up.
    while (!channels_.empty()) {
        auto first = channels_.begin();
        if (first->second->source) first->second->source->RequestStop();
        if (ReleaseChannel(first->first, *first->second)) {
            channels_.erase(first);
            ChannelRemoved();
        }
    }
}

// True as long as the channel exists, so also for a paused sound and for one that has ended but
// has not yet been removed by a tick.
bool Manager::IsSamplePlaying(int id) {
    Guard guard(lock_);
    return FindChannel(id) != nullptr;
}

bool Manager::SetSampleVolume(int id, float volume) {
    Guard guard(lock_);
    if (!DeviceReady()) return false;
    Channel* channel = FindChannel(id);
    if (channel == nullptr) return false;
    channel->volume = volume;
    ApplyGain(*channel, id == track_);
    return true;
}

bool Manager::SetTrackVolume(float volume) {
    Guard guard(lock_);
    return track_ > 0 && SetSampleVolume(track_, volume);
}

namespace {

// Linear blend from volume to fadeTarget. volume keeps the starting level until Update ends the
// fade: from 1.0 to 0.0 over 2 s, after 0.5 s t is 0.25 and the result 0.75.
float FadeValue(const Channel& channel) {
    if (channel.fadeElapsed > 0.0f && channel.fadeDuration > 0.0f) {
        const float t = std::min(channel.fadeElapsed / channel.fadeDuration, 1.0f);
        return channel.volume + (channel.fadeTarget - channel.volume) * t;
    }
    return channel.volume;
}

}  // namespace

// Leaves out the music, sound and ambience volumes, so it differs from the gain the source gets.
// An unknown id gives 0.
float Manager::GetSampleVolume(int id) {
    Guard guard(lock_);
    Channel* channel = FindChannel(id);
    return channel == nullptr ? 0.0f : FadeValue(*channel) * channel->volumeFactor;
}

bool Manager::SetSamplePan(int id, float pan) {
    Guard guard(lock_);
    if (!DeviceReady()) return false;
    Channel* channel = FindChannel(id);
    if (channel == nullptr) return false;
    channel->source->SetPan(pan);
    return true;
}

// The gain is the product of the fade level, the sample's own factor and the volume of its kind:
// 0.5 x 0.8 x 0.5 gives 0.2. An unset kind follows the music volume for the current track and the
// sound volume otherwise; an unknown kind counts as 1.
void Manager::ApplyGain(Channel& channel, bool isTrack) {
    float kind = 1.0f;
    switch (channel.volumeMode) {
        case VolumeSound: kind = soundVolume_.load(); break;
        case VolumeMusic: kind = musicVolume_.load(); break;
        case VolumeAmbience: kind = ambienceVolume_.load(); break;
        case VolumeUnset: kind = isTrack ? musicVolume_.load() : soundVolume_.load(); break;
        default: break;
    }
    if (channel.source) channel.source->SetGain(FadeValue(channel) * channel.volumeFactor * kind);
}

void Manager::ApplyAllGains() {
    Guard guard(lock_);
    for (auto& [id, channel] : channels_) ApplyGain(*channel, id == track_);
}

void Manager::SetMusicVolume(float percent) {
    // Kept as a fraction, so 50 percent is stored as 0.5. Being atomic, it can be read by the
    // getter without the lock; channels already playing follow through ApplyAllGains.
    musicVolume_.store(percent * 0.01f);
    ApplyAllGains();
}

void Manager::SetSoundVolume(float percent) {
    soundVolume_.store(percent * 0.01f);
    ApplyAllGains();
}

void Manager::SetAmbienceVolume(float percent) {
    ambienceVolume_.store(percent * 0.01f);
    ApplyAllGains();
}

void Manager::SetPause(bool pause) {
    Guard guard(lock_);
    if (frozen_.load() || pause == paused_) return;
    paused_ = pause;
    // IsOpen is asked instead of DeviceReady, so pausing does not open a device. paused_ has been
    // updated by then either way.
    if (exit_.load() || !AudioDeviceOpenAL::IsOpen()) return;
    for (auto& entry : channels_) {
        Channel& channel = *entry.second;
        if (!channel.pausable || !channel.source) continue;
        if (pause)
            channel.source->RequestPause();
        else
            channel.source->RequestPlay();
    }
}

// Sends a request only when the state would change, and returns true for an existing channel even
// if nothing had to be done.
bool Manager::SetPauseSample(int id, bool pause) {
    Guard guard(lock_);
    if (!DeviceReady()) return false;
    Channel* channel = FindChannel(id);
    if (channel == nullptr) return false;
    const bool playing = channel->source->IsPlaying();
    if (!playing && !pause) channel->source->RequestPlay();
    if (playing && pause) channel->source->RequestPause();
    return true;
}

int Manager::GetTrackId() {
    Guard guard(lock_);
    return track_ > 0 && FindChannel(track_) != nullptr ? track_ : -1;
}

// Works from counters instead of the containers, so it does not take the sound lock.
int64_t Manager::GetMemoryUse() const {
    return AudioDeviceOpenAL::GetBufferBytes() / 1024 + 120 * sampleCount_.load() + 96 * channelCount_.load();
}

// The channel keeps ownership: the pointer holds only until the channel is released or a queued
// sound replaces its source.
AudioChannel* Manager::GetChannelSource(int id) {
    Guard guard(lock_);
    Channel* channel = FindChannel(id);
    return channel == nullptr ? nullptr : channel->source.get();
}

// Only records the fade; Update moves it on. A duration of 0 means no fade to Update, so the
// volume then stays as it is.
bool Manager::FadeSample(int id, float time, float volume) {
    Guard guard(lock_);
    if (!DeviceReady()) return false;
    Channel* channel = FindChannel(id);
    if (channel == nullptr) return false;
    channel->fadeTarget = volume;
    channel->fadeDuration = time;
    channel->fadeElapsed = 0.0f;
    return true;
}

void Manager::Fade(float time, float volume) {
    Guard guard(lock_);
    for (auto& entry : channels_) FadeSample(entry.first, time, volume);
}

void Manager::FadeOutAllSample(float time) {
    Guard guard(lock_);
    for (auto& entry : channels_)
        if (entry.first != track_) FadeSample(entry.first, time, 0.0f);
}

bool Manager::FadeOutTrack(float time) {
    Guard guard(lock_);
    return track_ > 0 && FindChannel(track_) != nullptr && FadeSample(track_, time, 0.0f);
}

// The lock is held across both calls, so no tick comes between starting at volume 0 and setting up
// the fade to 1.
bool Manager::FadeInTrack(const std::string& name, float time, bool loop) {
    Guard guard(lock_);
    if (!PlayTrack(name, loop, 0.0f)) return false;
    return FadeSample(track_, time, 1.0f);
}

// Half the time fades the old track out, the other half fades the new one in: with 2 s, Update
// starts the new track after 1 s with a 1 s fade. Without a current track the new one still waits
// for the first half.
void Manager::ChangeTrack(const std::string& name, float time) {
    Guard guard(lock_);
    const float half = time * 0.5f;
    FadeOutTrack(half);
    nextTrack_ = name;
    countdown_ = half;
    fadeInTime_ = half;
}

bool Manager::QueueSample(const std::string& name, int id, float volume) {
    Guard guard(lock_);
    if (!DeviceReady()) return false;
    Channel* channel = FindChannel(id);
    if (channel == nullptr) return false;
    // A looping source would never end and give way to the queued sound.
    if (channel->source && channel->source->IsLooping()) channel->source->StopLooping();
    Sample* sample = FindSample(name);
    if (sample == nullptr) return false;
    // A stream queued behind a stream joins the same source as a further reader, so it follows
    // without a change of source; the volume argument has no part in this case.
    if (sample->mode == ModeStream && !channel->readers.empty()) {
        auto reader = OpenReader(sample->path);
        if (!reader) return false;
        channel->readers.push_back({std::move(reader), sample->path});
        return true;
    }
    // Any other pairing gets a source of its own, prepared now and started by ReleaseChannel when
    // the sound before it ends. Its loop flag stays false, so it plays once.
    auto next = std::make_unique<Channel>();
    next->callback = channel->callback;
    next->callbackArgument = channel->callbackArgument;
    next->volume = volume;
    next->sampleName = name;
    if (!StartChannel(*next, *sample, 1.0f)) return false;
    // Set here because ReleaseChannel moves the source over without applying a gain.
    ApplyGain(*next, id == track_);
    Channel* last = channel;
    while (last->successor) last = last->successor.get();
    last->successor = std::move(next);
    return true;
}

bool Manager::QueueTrack(const std::string& name, float volume) {
    Guard guard(lock_);
    Channel* track = track_ > 0 ? FindChannel(track_) : nullptr;
    if (track == nullptr) return false;
    // RefillStream looks at this flag when a single reader is left; if it stayed set, the queued
    // stream would loop in its turn.
    track->loop = false;
    if (track->source) track->source->StopLooping();
    return QueueSample(name, track_, volume);
}

bool Manager::SetSampleCallback(int id, EndCallback callback, void* argument) {
    Guard guard(lock_);
    Channel* channel = FindChannel(id);
    if (channel == nullptr) return false;
    channel->callback = callback;
    channel->callbackArgument = argument;
    // Looping is ended so that the sound finishes and the callback gets its call.
    if (channel->source && channel->source->IsLooping()) channel->source->StopLooping();
    return true;
}

// Ends the sound now in the channel. True tells the caller to erase the channel; false means the
// queued sound has moved in under the same id, so ids held by callers stay valid.
bool Manager::ReleaseChannel(int id, Channel& channel) {
    if (channel.callback != nullptr) channel.callback(channel.callbackArgument);
    channel.source.reset();
    while (!channel.readers.empty()) channel.readers.pop_front();
    auto count = playCounts_.find(channel.sampleName);
    // The count never drops below zero.
    if (count != playCounts_.end() && count->second > 0) --count->second;
    if (channel.successor) {
        std::unique_ptr<Channel> next = std::move(channel.successor);
        channel.source = std::move(next->source);
        channel.readers = std::move(next->readers);
        channel.successor = std::move(next->successor);
        // Otherwise Update could take the new source, which is not playing yet, for one whose
        // fade-out is over.
        channel.stopping = false;
        if (channel.source) channel.source->RequestPlay();
        return false;
    }
    if (id == track_) track_ = -1;
    return true;
}

// Adds at most one chunk to the source. The channel must have a source and at least one reader,
// which Update checks before the call.
void Manager::RefillStream(Channel& channel) {
    OggDecoder& reader = *channel.readers.front().decoder;
    const void* chunk = nullptr;
    int length = 0;
    while (!reader.IsFinished()) {
        // Freeze takes no lock and may come from another thread in mid-decode; the reader then
        // stays at the front for a later tick.
        if (frozen_.load()) return;
        reader.Step();
        chunk = reader.GetAudioData(length);
        if (chunk != nullptr && length > 0) break;
        chunk = nullptr;
    }
    if (chunk != nullptr) {
        channel.source->QueueData(chunk, length);
        // An OpenAL source stops by itself when its queue runs dry, so it is resumed only after
        // the new data is in.
        channel.source->ResumeIfStarved();
    }
    if (!reader.IsFinished() || frozen_.load()) return;
    if (channel.loop && channel.readers.size() == 1) {
        // A streamed sound loops by reading its file again.
        const std::string path = channel.readers.front().path;
        // Added behind the finished reader, which is popped below, so the new one moves to the
        // front. If the file cannot be reopened, no reader is left and the loop ends.
        if (auto again = OpenReader(path)) channel.readers.push_back({std::move(again), path});
    }
    channel.readers.pop_front();
}

// Does its work once the added-up time reaches 0.1 s: calls of 0.016 s tick on the seventh, with
// 0.112 s. While frozen or without a device the time keeps adding up and goes into the next tick.
void Manager::Update(float seconds) {
    Guard guard(lock_);
    accumulated_ += seconds;
    if (accumulated_ < kPeriod || frozen_.load() || !DeviceReady()) return;
    const float tick = accumulated_;
    accumulated_ = 0.0f;

    if (countdown_ > 0.0f) {
        countdown_ -= tick;
        // Comes before the fades, so the tick that ends the countdown already replaces the old
        // track. nextTrack_ stays set, but a countdown at or below 0 keeps it from starting twice.
        if (countdown_ <= 0.0f && !nextTrack_.empty()) FadeInTrack(nextTrack_, fadeInTime_, true);
    }

    for (auto& [id, channelPtr] : channels_) {
        if (frozen_.load()) return;
        Channel& channel = *channelPtr;
        if (!channel.source) continue;
        bool stopped = false;
        if (channel.fadeDuration != 0.0f) {
            channel.fadeElapsed += tick;
            if (channel.fadeDuration <= channel.fadeElapsed) {
                channel.fadeDuration = channel.fadeElapsed = 0.0f;
                channel.volume = channel.fadeTarget;
                // A fade that ends at 0.05 or less counts as a fade-out: the source is stopped and
                // gets no refill in this tick.
                if (channel.volume <= 0.05f) {
                    channel.source->RequestStop();
                    channel.stopping = stopped = true;
                }
            }
            ApplyGain(channel, id == track_);
        }
        channel.source->Process();
        if (!channel.readers.empty() && channel.source->GetQueueLevel() <= 2 && !stopped) RefillStream(channel);
    }

    // Removal has a pass of its own because it erases map entries and runs end callbacks, which
    // may add channels; the range loop above could not allow an erase.
    for (auto it = channels_.begin(); it != channels_.end();) {
        if (frozen_.load()) return;
        Channel& channel = *it->second;
        // A stopped looping source keeps its buffer queued, so a stop of its own counts too.
        const bool finished = !channel.source || channel.source->IsFinished() ||
                              (channel.stopping && !channel.source->IsPlaying());
        if (finished && ReleaseChannel(it->first, channel)) {
            it = channels_.erase(it);
            ChannelRemoved();
        } else {
            ++it;
        }
    }
    // Comes after the removals, because OpenAL refuses to delete a buffer while a source still
    // uses it.
    AudioDeviceOpenAL::DeleteDeferredBuffers();
}

void Manager::StartUpdateThread() {
    std::lock_guard<std::mutex> guard(threadMutex_);
    if (thread_.joinable() || exit_.load()) return;
    thread_ = std::thread([this] { RunUpdateThread(); });
}

void Manager::RunUpdateThread() {
    // Adding 0.5 rounds to the nearest millisecond before the cast cuts off the fraction, giving
    // 100 ms.
    const auto period = std::chrono::milliseconds(int(kPeriod * 1000.0f + 0.5f));
    while (!exit_.load()) {
        // Runs without threadMutex_, so Shutdown can take the thread over while a tick is under
        // way.
        Update(kPeriod);
        std::unique_lock<std::mutex> wait(threadMutex_);
        wake_.wait_for(wait, period, [this] { return exit_.load(); });
    }
}

// Must not be called from an end callback: that runs under the sound lock, possibly on the update
// thread itself, and the join would wait for its own caller.
void Manager::Shutdown() {
    exit_.store(true);
    std::thread thread;
    {
        // Moving the thread out under the mutex leaves a second caller nothing to join. Taking the
        // mutex after setting exit_ also means the update thread either sees the flag or is
        // already waiting when it is notified.
        std::lock_guard<std::mutex> guard(threadMutex_);
        thread = std::move(thread_);
    }
    wake_.notify_all();
    // Joined without the sound lock: a tick takes it.
    if (thread.joinable()) thread.join();

    Guard guard(lock_);
    if (shutDown_) return;
    shutDown_ = true;
    // Channels go before buffers, since their sources may still use them, and before Close, which
    // needs every channel object gone. Queued sounds go with their channel, and no end callbacks
    // run.
    while (!channels_.empty()) {
        channels_.erase(channels_.begin());
        ChannelRemoved();
    }
    for (Sample& sample : samples_) FreeSampleData(sample);
    AudioDeviceOpenAL::DeleteDeferredBuffers();
    AudioDeviceOpenAL::Close();
}

}  // namespace MM
