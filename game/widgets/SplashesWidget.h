#pragma once
// The start-up pictures, shown one after another, each faded in from black and
// out to black; a picture narrower than the target is framed by its side
// pictures. When the last has gone the black fades away and the application's
// splash flag is cleared, which ends the splash stage.

#include "gui/Widget.h"

#include <memory>
#include <string>
#include <vector>

class SplashesWidget : public GUI::Widget {
public:
    // Each fade lasts 1 / kFadeSpeed seconds.
    static constexpr float kFadeSpeed = 2.0f;
    // A picture starts fading out this long after its hold clock started.
    static constexpr float kHoldTime = 3.5f;

    struct Entry {
        std::shared_ptr<Render::Texture> main;
        std::shared_ptr<Render::Texture> left;   // may be null
        std::shared_ptr<Render::Texture> right;  // may be null, or the left picture
    };

    SplashesWidget(const std::string& name, const TiXmlElement* xml);
    ~SplashesWidget() override;

    void Update(float dt) override;
    void Draw() override;
    bool MouseDown(const IPoint& p) override;
    void AcceptMessage(const Message& message) override;

    // The picture names in showing order: the branding folder's JPEGs sorted
    // by name with case ignored, then the existing "splash1.jpg" and
    // "splash2.jpg" of "..\fsdata", without the side pictures.
    struct Listing {
        std::vector<std::string> pictures;
        std::vector<std::pair<std::string, std::string>> left;   // key, name
        std::vector<std::pair<std::string, std::string>> right;  // key, name
    };
    static Listing ListPictures();
    // The name up to the first '.' from the fourth character on.
    static std::string KeyOf(const std::string& name);

    const std::vector<Entry>& GetPictures() const { return pictures_; }
    int GetCurrent() const { return current_; }
    bool IsTransition() const { return transition_; }
    bool IsFadingIn() const { return fadingIn_; }
    bool IsFadingOut() const { return fadingOut_; }
    bool IsFinishing() const { return finishing_; }
    float GetFade() const { return fade_; }
    float GetAlpha() const { return alpha_; }

private:
    void StartFadeOut();
    void DrawPicture(const Entry& entry, int width, int height) const;
    void DrawOverlay(int width, int height) const;

    bool finishing_ = false;
    float alpha_ = 1.0f;
    std::vector<Entry> pictures_;
    float shownTime_ = 0.0f;
    int current_ = 0;
    bool transition_ = true;
    bool fadingOut_ = false;
    bool fadingIn_ = true;
    float fade_ = 0.0f;
};
