/*
 * Turns a sectioned text into a list of samples, and elapsed time into sound calls. Load hands the
 * file's text to LoadFromText, which makes a sample of each header line and gives the key lines
 * below it to ApplyKeyLine. Starting a sample just arms it; later calls of Update play it, drawing
 * volume, pan and pause from its ranges. The sound calls go through output_, and channel keeps the
 * number it returned last.
 */
#include "game/frontend/AmbientSoundList.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale.h>
#include <sstream>

#include "MM/Manager.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"

namespace {

bool IsIdentifier(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The "%f" scan in the C locale from text[pos]; 0 and end = pos when no
// number stands there.
float ScanFloat(const std::string& text, std::size_t pos, std::size_t& end)
{
    // Made once and kept. A program locale with a decimal comma would read "0.2,0.9" as other
    // numbers.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* begin = text.c_str() + pos;
    char* stop = nullptr;
    const float value = strtof_l(begin, &stop, cLocale);
    // An untouched stop tells a missing number from a real 0.
    if (stop == begin) {
        end = pos;
        return 0.0f;
    }
    end = pos + std::size_t(stop - begin);
    return value;
}

// The section name of a header line: between the first '[' and the next ']'.
bool HeaderName(const std::string& line, std::string& name)
{
    const std::size_t open = line.find('[');
    if (open == std::string::npos)
        return false;
    // "[rain]" gives open 0, close 5 and the name "rain"; text around the brackets is ignored.
    // "[]" is no header.
    const std::size_t close = line.find(']', open + 1);
    if (close == std::string::npos || close == open + 1)
        return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

// Spaces before '=' stay in the key, so "fade=2" matches while "fade =2" changes nothing. A
// repeated range key adds to its list; a repeated loop or fade replaces the value.
void ApplyKeyLine(const std::string& line, AmbientSample& sample)
{
    std::size_t first = 0;
    while (first < line.size() && !IsIdentifier(line[first]))
        ++first;
    if (first >= line.size())
        return;
    const std::size_t equals = line.find('=', first);
    if (equals == std::string::npos)
        return;
    const std::string key = line.substr(first, equals - first);
    std::size_t last = line.size();
    // Drops a carriage return and other trailing signs: "2.5;" becomes "2.5". Stopping at equals +
    // 1 keeps the length from going below zero when the value is empty.
    while (last > equals + 1 && !IsIdentifier(line[last - 1]))
        --last;
    const std::string value = line.substr(equals + 1, last - (equals + 1));
    if (key == "volume")
        ParseRangeList(value, sample.volume);
    else if (key == "pan")
        ParseRangeList(value, sample.pan);
    else if (key == "pause")
        ParseRangeList(value, sample.pause);
    else if (key == "delay")
        ParseRangeList(value, sample.delay);
    else if (key == "playTime")
        ParseRangeList(value, sample.playTime);
    else if (key == "loop")
        sample.loop = value == "true" || value == "1";
    else if (key == "fade")
        sample.fade = ParseFloat(value);
}

}  // namespace

float PickFromRangeList(const AmbientRangeList& list)
{
    if (list.empty())
        return 0.0f;
    // With three items a draw of 0.5 gives 1.5, so index 1. The check below covers a draw that
    // reaches 1.
    std::size_t index = std::size_t(math::RandFraction() * float(list.size()));
    if (index >= list.size())
        index = list.size() - 1;
    const auto& item = list[index];
    if (item.first == item.second)
        return item.first;
    return item.first + math::RandFraction() * (item.second - item.first);
}

// "0.2/0.6,0.9" adds (0.2, 0.6) and (0.9, 0.9). An item without a number adds 0, and text between
// a number and the next comma is passed over. The ends are stored as written, not sorted.
void ParseRangeList(const std::string& text, AmbientRangeList& list)
{
    // The first item starts at a letter, digit, '_' or '-': a leading point
    // is skipped there, while later items take the whole "%f" form.
    std::size_t pos = 0;
    while (pos < text.size() && !IsIdentifier(text[pos]) && text[pos] != '-')
        ++pos;
    if (pos >= text.size())
        return;
    for (;;) {
        std::size_t end = pos;
        const float low = ScanFloat(text, pos, end);
        float high = low;
        if (end < text.size() && text[end] == '/')
            high = ScanFloat(text, end + 1, end);
        list.emplace_back(low, high);
        const std::size_t comma = text.find(',', end);
        if (comma == std::string::npos)
            return;
        pos = comma + 1;
    }
}

int AmbientSoundOutput::Play(const std::string& name, bool loop, float volume, bool isTrack, float speed)
{
    return MM::Manager::Instance().Play(name, loop, volume, isTrack, speed);
}

int AmbientSoundOutput::PlaySample(const std::string& name, bool loop)
{
    return MM::Manager::Instance().PlaySample(name, loop);
}

bool AmbientSoundOutput::SetSampleVolume(int id, float volume)
{
    return MM::Manager::Instance().SetSampleVolume(id, volume);
}

bool AmbientSoundOutput::SetSamplePan(int id, float pan) { return MM::Manager::Instance().SetSamplePan(id, pan); }

bool AmbientSoundOutput::FadeSample(int id, float time, float volume)
{
    return MM::Manager::Instance().FadeSample(id, time, volume);
}

AmbientSoundList::AmbientSoundList()
{
    static AmbientSoundOutput soundSystem;
    output_ = &soundSystem;
}

void AmbientSoundList::Load(const std::string& fileName)
{
    samples_.clear();
    const std::string path = ResolveDiskPath(fileName);
    if (path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    LoadFromText(text.str(), fileName);
}

// Clearing the list drops the channel numbers too, so looping samples have to be stopped before a
// reload.
void AmbientSoundList::LoadFromText(const std::string& text, const std::string& fileName)
{
    samples_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    AmbientSample* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (line.size() >= kMaxLine) {
            LogError("Line " + std::to_string(number) + " of " + fileName + " is too long; skipped");
            continue;
        }
        std::string name;
        if (HeaderName(line, name)) {
            samples_.emplace_back();
            samples_.back().name = name;
            // Taken anew after each emplace_back, since a growing vector moves its samples and old
            // pointers go stale.
            current = &samples_.back();
        } else if (current) {
            ApplyKeyLine(line, *current);
        }
    }
}

// Makes no sound itself. With playing cleared, a looping sample gets a new channel at the next
// Update whatever the timer says; the others wait out the delay.
void AmbientSoundList::Start(AmbientSample& sample)
{
    sample.volumeFactor = 1.0f;
    sample.active = 1;
    sample.timer = PickFromRangeList(sample.delay);
    sample.playing = false;
}

void AmbientSoundList::Stop(AmbientSample& sample)
{
    sample.volumeFactor = 1.0f;
    sample.active = 0;
    // Occasional samples that sound play to their end.
    if (sample.loop && sample.playing) {
        // Cleared so that a second Stop does not fade the channel again.
        sample.playing = false;
        output_->FadeSample(sample.channel, sample.fade, 0.0f);
    }
}

void AmbientSoundList::StartAll()
{
    for (AmbientSample& sample : samples_)
        Start(sample);
}

void AmbientSoundList::StopAll()
{
    for (AmbientSample& sample : samples_)
        Stop(sample);
}

void AmbientSoundList::Update(float dt)
{
    for (AmbientSample& sample : samples_) {
        if (sample.active == 0)
            continue;
        if (sample.loop) {
            if (sample.playing)
                continue;
            sample.playing = true;
            sample.timer = PickFromRangeList(sample.pause);
            // Begins silent, then fades up to the drawn volume. Play comes first because the pan
            // and fade calls need its channel. A factor set later waits for the next start.
            sample.channel = output_->Play(sample.name, true, 0.0f, false, 1.0f);
            output_->SetSamplePan(sample.channel, PickFromRangeList(sample.pan));
            const float volume = PickFromRangeList(sample.volume) * sample.volumeFactor;
            output_->FadeSample(sample.channel, sample.fade, volume);
        } else {
            sample.timer -= dt;
            // A timer of 1 with steps of 0.5 reaches 0 at the second call and plays at the third.
            // An empty pause list gives 0, so the sample then plays at every call with a positive
            // dt.
            if (sample.timer >= 0.0f)
                continue;
            sample.timer = PickFromRangeList(sample.pause);
            sample.channel = output_->PlaySample(sample.name, false);
            output_->SetSampleVolume(sample.channel, sample.volumeFactor * PickFromRangeList(sample.volume));
            output_->SetSamplePan(sample.channel, PickFromRangeList(sample.pan));
        }
    }
}

AmbientSample* AmbientSoundList::Find(const std::string& name)
{
    for (AmbientSample& sample : samples_)
        if (sample.name == name)
            return &sample;
    return nullptr;
}

void AmbientSoundList::StartSample(const std::string& name)
{
    if (AmbientSample* sample = Find(name))
        Start(*sample);
}

void AmbientSoundList::StopSample(const std::string& name)
{
    if (AmbientSample* sample = Find(name))
        Stop(*sample);
}

// Like Start but without the delay: an occasional sample plays at the next Update with a positive
// dt.
void AmbientSoundList::ResetSample(const std::string& name)
{
    if (AmbientSample* sample = Find(name)) {
        sample->active = 1;
        sample->volumeFactor = 1.0f;
        sample->playing = false;
        sample->timer = 0.0f;
    }
}

// An active value other than 0 and 1 changes the factor alone.
void AmbientSoundList::SetSampleVolumeFactor(const std::string& name, float factor, int active)
{
    AmbientSample* sample = Find(name);
    if (!sample)
        return;
    if (active == 1) {
        Start(*sample);
    } else if (active == 0) {
        sample->active = 0;
        if (sample->loop && sample->playing) {
            sample->playing = false;
            output_->FadeSample(sample->channel, sample->fade, 0.0f);
        }
    }
    // Written last because Start puts the factor back to 1.
    sample->volumeFactor = factor;
}
