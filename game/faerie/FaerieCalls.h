#pragma once
// The faeries' calls out to the sound system and the scripts, replaceable so
// that tests can record them. Empty members take the engine's own calls.

#include <functional>
#include <string>

class GameInfo;
class Message;

struct FaerieCalls {
    // MM::Manager::Play; the channel.
    std::function<int(const std::string& name, bool loop, float volume)> play;
    std::function<void(const std::string& name)> playSample;
    std::function<void(int channel)> stopSample;
    std::function<void(const char* function, const std::string& text)> callWithString;
    std::function<bool(const char* function, const std::string& text)> callWithStringBool;
    std::function<void(const char* function, const Message& message)> callWithMessage;
};

// Replaces every call; a default FaerieCalls puts the engine's back.
void SetFaerieCalls(FaerieCalls calls);

namespace faeriecalls {
int Play(const std::string& name, bool loop, float volume);
void PlaySample(const std::string& name);
void StopSample(int channel);
void CallWithString(const char* function, const std::string& text);
bool CallWithStringBool(const char* function, const std::string& text);
void CallWithMessage(const char* function, const Message& message);
// The game state alive now, or null.
GameInfo* Info();
}  // namespace faeriecalls
