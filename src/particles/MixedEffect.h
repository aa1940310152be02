#pragma once
// A staged show of pictures, particle effects and texture morphs placed at
// fixed points. Each stage is a list of timed commands; the owner updates and
// draws the show every frame and moves it between stages. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"

class TiXmlElement;
class ParticleEffect;
class MorpherInterface;

namespace Render {
class Texture;
}

class MixedEffectLayer {
public:
    explicit MixedEffectLayer(const TiXmlElement* element);
    virtual ~MixedEffectLayer() = default;
    virtual void Draw() = 0;
    virtual void Hide() = 0;
    virtual void Update(float dt) = 0;

protected:
    IPoint position_;
};

class MixedEffectTexture : public MixedEffectLayer {
public:
    enum Mode { HIDDEN = 0, FADING_IN = 1, SHOWN = 2, FADING_OUT = 3 };

    explicit MixedEffectTexture(const TiXmlElement* element);
    void Draw() override;
    void Hide() override { mode_ = HIDDEN; }
    void Update(float dt) override;
    void FadeIn(float duration);
    void FadeOut(float duration);

    int GetMode() const { return mode_; }
    // The alpha factor the picture is drawn with.
    float GetAlpha() const;

private:
    Render::Texture* texture_ = nullptr;
    int mode_ = HIDDEN;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

class MixedEffectEffect : public MixedEffectLayer {
public:
    explicit MixedEffectEffect(const TiXmlElement* element);
    void Draw() override;
    void Hide() override { Kill(); }
    void Update(float dt) override;
    // Fades in over fadeIn seconds; the effect is made only when there is none.
    void Start(float fadeIn);
    void Kill();
    void Finish();

    ParticleEffect* GetEffect() const { return effect_.get(); }
    bool IsFading() const { return fading_; }
    float GetAlpha() const;

private:
    std::string effectId_;
    std::shared_ptr<ParticleEffect> effect_;
    bool fading_ = false;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

class MixedEffectMorpher : public MixedEffectLayer {
public:
    explicit MixedEffectMorpher(const TiXmlElement* element);
    void Draw() override;
    void Hide() override;
    void Update(float dt) override;
    // Takes the map's morph when the layer holds none; true when it took one.
    bool Attach();
    void ShowAtEnd();
    void SetShown(bool shown) { shown_ = shown ? 1 : 0; }

    bool IsShown() const { return shown_ == 1; }
    MorpherInterface* GetMorpher() const { return morpher_.get(); }

private:
    std::string morpherId_;
    int shown_ = 0;
    std::shared_ptr<MorpherInterface> morpher_;
    bool cycled_ = false;
};

struct MixedEffectCommand {
    enum Kind {
        SHOW_TEXTURE = 0,
        HIDE_TEXTURE = 1,
        START_EFFECT = 2,
        KILL_EFFECT = 3,
        FINISH_EFFECT = 4,
        SHOW_MORPHER = 5,
        HIDE_MORPHER = 6,
        NONE = 7
    };

    int kind = NONE;
    MixedEffectTexture* texture = nullptr;
    MixedEffectEffect* effect = nullptr;
    MixedEffectMorpher* morpher = nullptr;
    float time = 0.0f;
    float delay = 0.0f;
    bool pending = false;
    float remaining = 0.0f;

    void Start();
    void Update(float dt);
    void Execute();
    void ExecuteNow();

private:
    void Run(bool now);
};

class MixedEffectStage {
public:
    void Start();
    void Update(float dt);
    void ApplyNow();

    std::vector<std::shared_ptr<MixedEffectCommand>> commands;
};

class MixedEffect {
public:
    // The element's own name is not looked at. The owner calls Reset next.
    explicit MixedEffect(const TiXmlElement* element);

    void Draw();
    void Update(float dt);
    void Reset();
    bool NextStage();
    bool PrevStage();
    void GoToStage(int stage);
    void GoToFirstStage() { GoToStage(0); }
    void GoToLastStage() { GoToStage(static_cast<int>(stages_.size()) - 1); }
    int GetCurrentStage() const { return currentStage_; }

    // The layer of that id (the later of two with one id), or none.
    MixedEffectTexture* GetTextureLayer(const std::string& id);
    MixedEffectEffect* GetEffectLayer(const std::string& id);
    MixedEffectMorpher* GetMorpherLayer(const std::string& id);

    const std::vector<std::shared_ptr<MixedEffectLayer>>& GetLayers() const { return layers_; }
    std::size_t GetStageCount() const { return stages_.size(); }

private:
    void HideLayers();
    std::shared_ptr<MixedEffectCommand> ReadCommand(const TiXmlElement* element);

    IPoint position_;
    std::vector<std::shared_ptr<MixedEffectLayer>> layers_;
    std::map<std::string, std::shared_ptr<MixedEffectTexture>> textures_;
    std::map<std::string, std::shared_ptr<MixedEffectEffect>> effects_;
    std::map<std::string, std::shared_ptr<MixedEffectMorpher>> morphers_;
    int currentStage_ = 0;
    std::vector<std::shared_ptr<MixedEffectStage>> stages_;
};

// Replaces the slot's mixed effect with the reset one the file's first element
// describes; a file that does not load, or has no element, leaves the slot empty.
void LoadMixedEffect(const std::string& path, std::unique_ptr<MixedEffect>& slot);
