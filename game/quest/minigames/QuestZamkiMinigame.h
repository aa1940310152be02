#pragma once
// The locks of the Earth quest: keys taken from a ring to the locks of a
// chain, on the fly-in panel. States: 4 idle, 0 flying in, 1 playing,
// 2 all open (the ring fades), 3 flying out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/MiniGameFrame.h"

class TiXmlElement;
namespace Render {
class Texture;
class StreamingAnimation;
}  // namespace Render

namespace Quest {

// Whether the point lies inside the picture and any pixel within the
// tolerance of it is opaque; x and y from the picture's lower-left corner.
bool TextureHitTestNear(int tolerance, int x, int y, const Render::Texture* texture);

// A picture with its lower-left corner at a position.
struct MiniGamePicture {
    Render::Texture* texture = nullptr;
    FPoint position;
    void Draw() const;
};

struct LockKey {
    Render::Texture* key = nullptr;
    Render::Texture* ring = nullptr;
    FPoint home;
    FPoint position;
    FPoint returnFrom;
    FPoint grab;
    int lockId = 0;
    int state = 0;  // 0 on the ring, 2 held, 3 returning, 5 vanishing, 4 gone
    float progress = 0.0f;
    float alpha = 1.0f;
    float swing = 0.0f;
    bool hovered = false;

    void Update(float dt);
    void Return();
    void Draw() const;
};

struct LockItem {
    int id = 0;
    MiniGamePicture body;
    MiniGamePicture shackle;  // relative to the body's position
    MiniGamePicture opened;   // relative to the body's position
    std::shared_ptr<Render::StreamingAnimation> animation;
    IPoint animationEnd;
    IPoint animationStart;
    IPoint pivot;
    SplinePath<float> swing;
    int state = 0;  // 0 closed, 1 key going in, 2 key turning, 3 open
    float progress = 0.0f;
    float fade = 0.0f;

    void Update(float dt);
    bool IsHit(const FPoint& point) const;
    float SwingAngle() const;
};

class QuestZamkiMinigame : public QuestMiniGame {
public:
    static constexpr std::int32_t kIdle = 4;
    static constexpr const char* kFile = "QuestLevels/QuestEarthMinigames.xml";

    explicit QuestZamkiMinigame(QuestItemDescriptor* descriptor);
    ~QuestZamkiMinigame() override;

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    std::int32_t GetState() const { return state; }
    void SetState(std::int32_t s) { state = s; }
    float GetT() const { return t; }
    float GetWaitTimer() const { return waitTimer; }
    const MiniGameFlyIn& GetFlyIn() const { return flyIn; }
    const std::vector<LockItem>& GetLocks() const { return locks; }
    const std::vector<LockKey>& GetKeys() const { return keys; }
    const std::string& GetFinishText() const { return finishText; }
    bool IsOverLock() const { return lockHover; }

private:
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    void UpdateCursor();
    void ReturnHeldKeys(int except);

    std::int32_t state = kIdle;
    float t = 0.0f;
    MiniGameFlyIn flyIn;
    float waitTimer = 0.0f;
    std::string finishText;
    MiniGamePicture chain;
    MiniGamePicture ring;
    std::vector<LockItem> locks;
    std::vector<LockKey> keys;
    bool lockHover = false;
};

}  // namespace Quest
