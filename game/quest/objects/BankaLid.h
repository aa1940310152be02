#pragma once
// The Fire quest's faerie jar: a back part and a front part drawn as two
// quest items that share one lid record per level. The record holds the
// named animations of the settings file (the whole jar moves and tilts, the
// lid tilts about its own hinge), the lid's place and the opening effect.

#include <map>
#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "game/quest/QuestItemClasses.h"
#include "game/quest/QuestItemMessage.h"

class ParticleEffectWrapper;

namespace Render {
class Texture;
}

struct BankaLidAnimation {
    bool finished = false;
    float duration = 0.0f;
    float progress = 0.0f;
    KeySpline xCurve;
    KeySpline yCurve;
    KeySpline angleCurve;
};

class BankaLid : public Quest::LevelShared {
public:
    static constexpr const char* kSettingsFile = "QuestLevels/FireQuest_Settings.xml";

    BankaLid();
    ~BankaLid() override;

    // Reads the settings file; false (with one log line) when it cannot be
    // read or does not parse, leaving no animations, lid place or effect.
    bool Load();
    // The same from a text of `size` bytes (no zero needed after it).
    bool Load(const char* text, std::size_t size);

    void Update(float dt);
    void Draw();
    // False for a name not in the map.
    bool PlayAnimation(const std::string& name);
    void Open() { state = 1; }

    FPoint basePosition;
    std::shared_ptr<ParticleEffectWrapper> openEffect;
    std::map<std::string, BankaLidAnimation> animations;
    std::string current;
    FPoint lidPosition;
    Render::Texture* texture = nullptr;
    FPoint offset;
    int state = 0;  // 0 closed, 1 opened now, 2 opened before the save was loaded
    float angle = 0.0f;

private:
    bool Parse(char* text);
};

namespace Quest {

class QuestBankaItem : public QuestItemMessage {
public:
    QuestBankaItem(QuestItemDescriptor* descriptor, BankaLid* lid);

    void Draw() override;
    bool SaveState() override;
    bool LoadState() override;
    // Replaces the base update; the back part advances the shared lid.
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;

    const IPoint& GetRestOffset() const { return restOffset; }
    const FPoint& GetDrawPosition() const { return drawPosition; }

private:
    BankaLid* lid;
    IPoint restOffset;
    FPoint drawPosition;
};

}  // namespace Quest
