#pragma once
// The Air scene's short movie: on "show" the screen fades through black into
// a backdrop with an effect and nine scene items for a few seconds, then
// fades back. The grass: a picture on a 3 x 3 grid swaying sideways.

#include <memory>
#include <set>
#include <string>

#include "foundation/SplinePath.h"
#include "game/quest/QuestItemMessage.h"
#include "render/GridMesh.h"

class ParticleEffectWrapper;
class QuestItemSet;

namespace Quest {

class QuestAirMovie : public QuestItemMessage {
public:
    QuestAirMovie(QuestItemDescriptor* descriptor, const QuestItemSet& items);
    ~QuestAirMovie() override;

    void Draw() override;
    void MouseMove(const IPoint&) override {}
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetState() const { return state; }
    float GetTime() const { return time; }
    float GetDarkness() const { return darkness; }
    float GetSceneAlpha() const { return sceneAlpha; }
    float GetDuration() const { return duration; }

private:
    // The scene item of the name; a missing one is reported once.
    QuestItem* SceneItem(const std::string& name);
    void ApplyAlpha();
    void DrawScene();

    int state = 0;  // 0 idle, 1 fading in, 2 playing, 3 fading out
    float time = 0.0f;
    const QuestItemSet* items;
    float duration = 4.5f;
    std::shared_ptr<ParticleEffectWrapper> effect;
    float darkness = 0.0f;
    SplinePath<float> darknessCurve;
    float sceneAlpha = 0.0f;
    SplinePath<float> sceneAlphaCurve;
    std::set<std::string> reported;
};

class QuestAirTrava : public QuestItem {
public:
    explicit QuestAirTrava(QuestItemDescriptor* descriptor);

    void Draw() override;
    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    void Init() override {}
    void Update(float dt) override;

    const GridMesh& GetGrid() const { return grid; }
    float GetPhase() const { return phase; }

private:
    GridMesh grid;
    float phase = 0.0f;
    float timeScale = 1.0f;
    float swing = 0.0f;
    float start = 0.0f;
};

}  // namespace Quest
