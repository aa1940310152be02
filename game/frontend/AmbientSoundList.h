#pragma once
// The main menu's ambient samples: sections of a small text file, each a
// sample id with random ranges for its volume, pan, pauses and first delay.
// Looping samples fade in once and keep playing; the others play now and
// then. Main thread; the sound calls go to the sound system.

#include <string>
#include <utility>
#include <vector>

// Ordered (low, high) pairs; a single number n is (n, n).
using AmbientRangeList = std::vector<std::pair<float, float>>;

// One random value of the list: an empty list gives 0, else one item by a
// first draw, then a value inside it by a second draw unless its ends are equal.
float PickFromRangeList(const AmbientRangeList& list);

// Appends the items of a value text ("0.2/0.6,0.9") to the list.
void ParseRangeList(const std::string& text, AmbientRangeList& list);

struct AmbientSample {
    float volumeFactor = 1.0f;
    std::string name;
    AmbientRangeList volume;
    AmbientRangeList pan;
    AmbientRangeList pause;
    AmbientRangeList delay;
    AmbientRangeList playTime;  // read, not used by the schedule
    float fade = 1.0f;
    float timer = 0.0f;
    bool loop = false;
    bool playing = false;  // a looping sample has been started
    int active = 0;
    int channel = 0;
};

// Where the list's sound calls go; the default is the sound system.
class AmbientSoundOutput {
public:
    virtual ~AmbientSoundOutput() = default;
    virtual int Play(const std::string& name, bool loop, float volume, bool isTrack, float speed);
    virtual int PlaySample(const std::string& name, bool loop);
    virtual bool SetSampleVolume(int id, float volume);
    virtual bool SetSamplePan(int id, float pan);
    virtual bool FadeSample(int id, float time, float volume);
};

class AmbientSoundList {
public:
    // Lines this long or longer are skipped.
    static constexpr std::size_t kMaxLine = 255;

    AmbientSoundList();
    explicit AmbientSoundList(AmbientSoundOutput& output) : output_(&output) {}

    // Empties the list and reads the file from the working folder (never the
    // packs); a missing file leaves the list empty.
    void Load(const std::string& fileName);
    // The same from the file's text; the name is only for log lines.
    void LoadFromText(const std::string& text, const std::string& fileName);

    void StartAll();
    void StopAll();
    void Update(float dt);

    // The first sample of the name; nothing happens for an unknown name.
    void StartSample(const std::string& name);
    void StopSample(const std::string& name);
    void ResetSample(const std::string& name);
    void SetSampleVolumeFactor(const std::string& name, float factor, int active);

    const std::vector<AmbientSample>& Samples() const { return samples_; }

private:
    AmbientSample* Find(const std::string& name);
    static void Start(AmbientSample& sample);
    void Stop(AmbientSample& sample);

    std::vector<AmbientSample> samples_;
    AmbientSoundOutput* output_;
};
