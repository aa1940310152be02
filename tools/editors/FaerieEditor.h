#pragma once
// The in-game editor of the faeries' skeletal animations: key poses on a
// timeline, bones turned with sliders, params switched by keys, the offset
// moved on a map, mimics ticked; animations played, loaded and saved in the
// faerie's animation database. The widget "Test" of the layer "FaerieEditor"
// (the faerie code addresses it by these names). It works on the current
// faerie and keeps her animation table up to date; the file only changes on
// Save, Save all, Add and Delete.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "game/faerie/model/FaerieAnimation.h"
#include "gui/Widget.h"
#include "tools/editors/AnimationControl.h"
#include "tools/editors/FaerieEditorControls.h"

class Faerie;
class TiXmlElement;

namespace Render {
class Texture;
}

class FaerieEditor : public GUI::Widget {
public:
    FaerieEditor(const std::string& name, const TiXmlElement* xml);
    ~FaerieEditor() override;

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // The database operations on the current faerie's animation table.
    void LoadAnimation(const std::string& name, bool mirrored);
    void SaveAnimation(const std::string& name);
    // False when the file was not written.
    bool SaveAllAnimations();
    void AddAnimation(const std::string& name);
    void DeleteAnimation(const std::string& name);
    void FillLoadList();

    // What tests and the draw read.
    const std::string& GetAnimationName() const { return animationName_; }
    bool IsModified() const { return modified_; }
    const std::vector<FaerieAnimationKey>& GetKeyPoses() const { return keyPoses_; }
    int GetFaerieIndex() const { return faerieIndex_; }
    const IPoint& GetFaeriePosition() const { return faeriePosition_; }
    const Color& GetGuideColor() const { return guideColor_; }
    AnimationControl& GetTimeline() { return *timeline_; }
    AnimationLengthSlider& GetLengthSlider() { return lengthSlider_; }
    bool IsContinuous() const { return continuous_; }
    bool IsMirrored() const { return mirrored_; }
    // Where the draw prints, in font "arial": the animation's name after
    // "Animation:" and a space; the length text's right end, against x = 790
    // below every slider, whose texts would otherwise run into it.
    IPoint AnimationNameAnchor() const;
    IPoint LengthTextEnd() const;
    static constexpr int kAnimationLabelX = 20, kAnimationLabelY = 240;

    // The faeries in the editor's order; null entries for missing faeries.
    static Faerie* FaerieAt(int index);

private:
    Faerie* Current() const;
    bool Editing() const;
    int Selected() const;
    void SetParams(const std::vector<const char*>& bones, int param);
    bool RunCommand(const Message& message);
    void OnTimeline(const Message& message);
    void ChangeLength(const Message& message);
    void LengthStep(float step);
    void Play();
    void MimicCheckBox(const std::string& publisher);
    void SwitchFaerie();
    void ReloadSkeleton();
    void ReloadBackground();
    static GUI::Widget* Partner(const char* layer, const char* widget);
    std::string PartnerText(const char* layer, const char* widget, const char* query) const;

    // The steps most commands end with.
    void SyncSliders();
    void ResetKeyPoses();
    void Apply();
    void ShowKeyPose();
    void UpdateCheckBoxes();
    void FinishAction();
    void SetSpot(float x, float y);
    void RebuildMarkers();
    // The database's disk path, "" (logged) when the name is refused.
    std::string DatabasePath() const;

    bool mirrored_ = false;
    float playStart_ = 0.0f;
    int playRepeat_ = 1;
    int faerieIndex_ = 0;
    std::string animationName_ = "UNNAMED!";
    bool magnification_ = false;
    bool modified_ = false;
    Render::Texture* background_ = nullptr;
    std::string backgroundId_;
    IPoint backgroundPosition_;
    std::vector<BoneAngleSlider> sliders_;
    AnimationLengthSlider lengthSlider_;
    PoseOffsetMap offsetMap_;
    std::vector<FaerieAnimationKey> keyPoses_;
    bool continuous_ = true;
    bool drawRotCenters_ = false;
    IPoint faeriePosition_;
    std::unique_ptr<AnimationControl> timeline_;
    bool guidesShown_ = true;
    bool draggingHorizontal_ = false, draggingVertical_ = false;
    Color guideColor_;
};
