#pragma once
// A patch of sand or water that answers a click with a splash effect (and
// the water with a sound), while it is not blocked.

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "game/quest/QuestItemMessage.h"

class ParticleEffectWrapper;

namespace Quest {

// Where the quest objects' samples go; the sound system by default. An
// empty sink restores it. Returns the previous sink (tests).
using ObjectSoundSink = std::function<void(const std::string& sample)>;
ObjectSoundSink SetObjectSoundSink(ObjectSoundSink sink);
void PlayObjectSample(const std::string& sample);

class QuestSend : public QuestItemMessage {
public:
    struct Click {
        std::shared_ptr<ParticleEffectWrapper> effect;
        float scale = 1.0f;
    };

    explicit QuestSend(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}
    ~QuestSend() override;

    void Draw() override;
    bool MouseDown(const IPoint& position) override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetBlocked() const { return blocked; }
    int GetKind() const { return kind; }
    const std::list<Click>& GetClicks() const { return clicks; }

private:
    std::list<Click> clicks;
    int blocked = 0;
    int kind = 0;  // 0 earth, 1 water
};

}  // namespace Quest
