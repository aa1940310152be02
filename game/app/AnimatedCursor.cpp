/*
 * Picks a named shape from the mode and the pointer's look, then draws and advances it under a
 * fading alpha. Load registers the animations and builds the shapes; after that the look setters
 * change the base cursor's state and, in mode 0 with the left button up, re-aim the click
 * animation. Draw and Update each choose the shape afresh, so a change of mode or look needs no
 * further call. A shape missing from the settings is simply not drawn.
 */
#include "game/app/AnimatedCursor.h"

#include "app/Input.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <vector>

namespace {

// Not owned; the destructor clears it.
AnimatedCursor* theCursor = nullptr;

constexpr const char kPointer[] = "cursor_pointer";
constexpr const char kClick[] = "cursor_click";

}  // namespace

AnimatedCursor* GetAnimatedCursor() { return theCursor; }
void SetAnimatedCursor(AnimatedCursor* cursor) { theCursor = cursor; }

AnimatedCursor::AnimatedCursor() = default;

AnimatedCursor::~AnimatedCursor()
{
    // Only the registered cursor clears the pointer, so destroying an older one leaves its
    // replacement in place.
    if (theCursor == this) theCursor = nullptr;
}

void AnimatedCursor::Load()
{
    // Comes before ReloadSettings because each CursorInfo clones its animation by id from the
    // resource manager.
    Core::resourceManager.LoadResourceFile("CursorResources.xml");
    Core::Cursor::Load();
    ReloadSettings();
}

void AnimatedCursor::ReloadSettings()
{
    // Cleared before the file is read, so a missing or malformed file leaves no shapes. Pointers
    // obtained earlier from GetShape are invalid from here on.
    shapes_.clear();
    int size = 0;
    const std::unique_ptr<char[]> bytes = ReadWholeFile("CursorSettings.xml", &size, 1);
    if (!bytes) return;
    std::vector<char> text(bytes.get(), bytes.get() + size);
    // rapidxml needs writable, null-terminated text, hence the copy with a terminator added.
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error& e) {
        LogError(std::string("CursorSettings.xml does not parse: ") + e.what());
        return;
    }
    const rapidxml::xml_node<char>* root = document.first_node();
    if (!root) return;
    for (const rapidxml::xml_node<char>* cursor = root->first_node("Cursor"); cursor;
         cursor = cursor->next_sibling("Cursor")) {
        const rapidxml::xml_attribute<char>* id = cursor->first_attribute("id");
        if (!id) continue;
        // When an id appears twice, the later element replaces the earlier one.
        shapes_[id->value()] = std::make_unique<CursorInfo>(*cursor);
    }
}

CursorInfo* AnimatedCursor::GetShape(const std::string& name) const
{
    const auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : it->second.get();
}

std::string AnimatedCursor::ChosenShapeName() const
{
    switch (mode_) {
    case 1: return "cursor_take";
    case 2: return "cursor_finger";
    case 3: return "cursor_gear";
    default: return IsActive() || IsActiveOrPressed() ? kClick : kPointer;
    }
}

CursorInfo* AnimatedCursor::ChosenShape() const { return GetShape(ChosenShapeName()); }

Render::StreamingAnimation* AnimatedCursor::ClickAnimation() const
{
    CursorInfo* click = GetShape(kClick);
    return click ? click->GetAnimation() : nullptr;
}

void AnimatedCursor::PlayClick(int first, int last, int flags)
{
    Render::StreamingAnimation* animation = ClickAnimation();
    if (!animation) return;
    animation->SetFirstFrame(first);
    animation->SetLastFrame(last);
    animation->SetPlaybackFlags(flags);
    animation->Restart(true);
}

void AnimatedCursor::SetNormal()
{
    // With a mode set or the left button held, only the base look changes and the click animation
    // keeps its range.
    if (mode_ != 0 || Core::Input::IsLeftButtonDown()) {
        Core::Cursor::SetNormal();
        return;
    }
    // Already normal: leaving here keeps repeated calls from restarting the animation.
    if (!IsActive() && !IsActiveOrPressed()) return;
    Core::Cursor::SetNormal();
    Render::StreamingAnimation* animation = ClickAnimation();
    if (!animation) return;
    const int count = animation->GetFrameCount();
    // Waits on its first frame; an animation without frames gets an empty range.
    const int last = count > 0 ? 0 : count - 1;
    PlayClick(0, last, 0);
}

void AnimatedCursor::SetActive()
{
    if (mode_ != 0 || Core::Input::IsLeftButtonDown()) {
        Core::Cursor::SetActive();
        return;
    }
    if (IsActive()) return;
    Core::Cursor::SetActive();
    Render::StreamingAnimation* animation = ClickAnimation();
    if (!animation) return;
    const int count = animation->GetFrameCount();
    // Holds the range at frame 0, as SetNormal does, but with flags 1; without frames the range is
    // 0 to -1.
    PlayClick(0, count > 0 ? 0 : count - 1, 1);
}

void AnimatedCursor::SetPressed()
{
    if (mode_ != 0 || Core::Input::IsLeftButtonDown()) {
        Core::Cursor::SetPressed();
        return;
    }
    // Starts a press only from the normal look; from another look neither the base state nor the
    // animation changes.
    if (Current() != Picture::Normal) return;
    Core::Cursor::SetPressed();
    Render::StreamingAnimation* animation = ClickAnimation();
    if (!animation) return;
    const int count = animation->GetFrameCount();
    int first = animation->GetCurrentFrame();
    // Plays on from the current frame when it is valid. With 10 frames, frame 4 gives the range 4
    // to 9, while frame 12 or -1 starts again at 0.
    if (first < 0 || first > count - 1) first = 0;
    PlayClick(first, count - 1, 0);
}

void AnimatedCursor::Draw(const IPoint& point)
{
    CursorInfo* shape = ChosenShape();
    if (!shape) return;
    Render::PushAlpha(alpha_);
    shape->Draw(point);
    Render::PopAlpha();
}

void AnimatedCursor::Update(float dt)
{
    const std::string name = ChosenShapeName();
    if (CursorInfo* shape = GetShape(name)) {
        // A mode's shape runs at normal speed and the click shape at double speed, so a dt of
        // 0.016 advances it by 0.032. The plain pointer moves only while the custom-cursor query
        // is set and returns true.
        if (mode_ != 0)
            shape->Update(dt);
        else if (name == kClick)
            shape->Update(2.0f * dt);
        else if (customEnabled_ && customEnabled_())
            shape->Update(dt);
    }
    // Alpha changes by 2 per second, so a full fade takes half a second; the clamps keep it
    // between 0 and 1. It runs even when no shape is found.
    if (fade_ == 0)
        alpha_ = std::min(1.0f, alpha_ + 2.0f * dt);
    else if (fade_ == 1)
        alpha_ = std::max(0.0f, alpha_ - 2.0f * dt);
}
