#pragma once
// The game's cursor: streamed-animation shapes named in "CursorSettings.xml",
// a mode the scenes choose (0 normal, 1 take, 2 finger, 3 gear) and a fade.

#include "app/Cursor.h"
#include "game/app/CursorInfo.h"

#include <map>
#include <memory>
#include <string>

class AnimatedCursor : public Core::Cursor {
public:
    AnimatedCursor();
    ~AnimatedCursor() override;

    // "CursorResources.xml", the three pictures, then the shapes.
    void Load() override;
    void SetNormal() override;
    void SetActive() override;
    void SetPressed() override;
    void Draw(const IPoint& point) override;
    void Update(float dt) override;

    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }
    // 0 fades in, 1 fades out, anything else holds the alpha.
    void SetFade(int fade) { fade_ = fade; }
    float GetAlpha() const { return alpha_; }
    // Deletes every shape and reads "CursorSettings.xml" again.
    void ReloadSettings();

    // The shape for the mode and the look now; null when it is not defined.
    CursorInfo* ChosenShape() const;
    std::string ChosenShapeName() const;
    CursorInfo* GetShape(const std::string& name) const;

    // Tells the custom-cursor switch, which the pointer's update follows.
    void SetCustomCursorQuery(bool (*query)()) { customEnabled_ = query; }

private:
    Render::StreamingAnimation* ClickAnimation() const;
    // Restarts the click animation over the range, with the flags.
    void PlayClick(int first, int last, int flags);

    std::map<std::string, std::unique_ptr<CursorInfo>> shapes_;
    float alpha_ = 1.0f;
    int mode_ = 0;
    int fade_ = 0;
    bool (*customEnabled_)() = nullptr;
};

// The game's one cursor, for the scenes that set its mode; null before the
// game's application exists.
AnimatedCursor* GetAnimatedCursor();
void SetAnimatedCursor(AnimatedCursor* cursor);
