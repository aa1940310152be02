#pragma once
// The start-up load screen: background, a gauge that fills with the loading
// progress, the logo; once loading is done the click-to-start text and an
// effect; on the click the hand-over to the main menu through a zoom-and-blur
// picture or, on the very first start, a fade to black. At construction it
// checks the decoration lists and, on the first start, measures the drawing
// speed to decide whether the post effect stays on.

#include "foundation/IPoint.h"
#include "game/widgets/DecorationLists.h"
#include "gui/Widget.h"
#include "render/RenderTargetHolder.h"

#include <map>
#include <memory>
#include <string>

class ParticleEffect;

namespace GUI {
class WidgetEffects;
}

namespace Render {
class ShaderProgram;
class Texture;
}  // namespace Render

class LoadScreenWidget : public GUI::Widget {
public:
    static constexpr int kDefaultExpected = 7300;
    // The gauge stops short of full until loading is done.
    static constexpr float kLoadingShare = 0.97f;
    static constexpr float kMaxBlur = 3.5f;

    enum Phase { kLoading = 0, kWaitingForClick = 1, kZooming = 2, kFadingToBlack = 3, kEnded = 4 };

    LoadScreenWidget(const std::string& name, const TiXmlElement* xml);
    ~LoadScreenWidget() override;

    void Update(float dt) override;
    void Draw() override;
    bool MouseDown(const IPoint& p) override;
    void AcceptMessage(const Message& message) override;

    // The gauge's texture swept by a ray from the middle of its lower edge
    // (q = 4 x progress along the left, upper and right edges), then the logo.
    void DrawGauge(float progress) const;

    int GetPhase() const { return phase_; }
    float GetProgress() const { return progress_; }
    void SetProgress(float progress) { progress_ = progress; }
    float GetEndClock() const { return endClock_; }
    int GetExpected() const { return expected_; }
    bool IsPostEffect() const { return postEffect_; }
    bool IsSpeedTestPending() const { return speedTestPending_; }
    const std::string& GetClickText() const { return clickText_; }
    // Texture id -> used by a decoration set.
    const std::map<std::string, bool>& GetDecorationTextures() const { return decorations_.GetTextures(); }

private:
    void CheckPostEffect();
    void CheckDecorationLists();
    void SendStart();
    void RenderPicture();
    void DrawText() const;
    void DrawCentred(Render::Texture* texture) const;
    // The end effect, cut to the picture's columns.
    void DrawEndEffect() const;

    float progress_ = 0.0f;
    int loadedNow_ = 0;
    int loadedAtStart_ = 0;
    int expected_ = kDefaultExpected;
    DecorationLists decorations_;  // the used flags and paths of the decoration textures
    Render::Texture* background_ = nullptr;
    Render::Texture* faeries_ = nullptr;
    Render::Texture* gauge_ = nullptr;
    Render::Texture* logo_ = nullptr;
    float textClock_ = -1.0f;
    std::string clickText_;
    // The end effect's own container, drawn only by this widget's Draw and
    // picture, never again by the widget tree.
    std::unique_ptr<GUI::WidgetEffects> endEffects_;
    ParticleEffect* endEffect_ = nullptr;
    int phase_ = kLoading;
    bool startSent_ = false;
    IPoint gaugeOffset_{-106, 66};
    IPoint logoOffset_;
    bool renderingPicture_ = false;
    int screenWidth_;  // the back buffer's
    int screenHeight_;
    Render::RenderTargetHolder picture_;
    float endClock_ = 0.0f;
    bool postEffect_ = false;
    float blurSettings_[4] = {0.0f, 0.5f, 0.0f, 0.0f};
    Render::ShaderProgram* blurShader_ = nullptr;
    // Built off the main thread: the speed test waits for the first update.
    bool speedTestPending_ = false;
};
