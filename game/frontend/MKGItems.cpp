/*
 * Builds the promotion panel's pieces from XML nodes and runs their animation, mouse handling and
 * drawing. A button or icon opens one of its links when a press and its release both land on it.
 * An icon needs SetUp and then Appear before it shows: Update counts down its delay, plays the
 * entrance and then follows the hover state that MouseMove records. Draw turns those clocks into
 * position, tilt, scale and alpha.
 */
#include "game/frontend/MKGItems.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "app/Application.h"
#include "app/SoundOutput.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "game/widgets/HandButtonSimple.h"
#include "game/widgets/Tooltip.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace MKG {

int Int(const Node* node, const char* name)
{
    int value = 0;
    ScanInt(Xml::RapidReadString(node, name), value);
    return value;
}

std::unique_ptr<Render::Texture> LoadPicture(const std::string& path)
{
    // Held through both decoding and upload, until the function returns. The mutex is recursive,
    // so a caller that already holds it on this thread can still call in.
    std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
    std::unique_ptr<Render::Texture> texture = Render::Texture::TextureFromPath(path);
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return nullptr;
    Render::device->Upload(texture.get());
    return texture;
}

void OpenRandomLink(const std::vector<std::string>& links)
{
    if (links.empty())
        return;
    // The result indexes the vector directly, so this relies on the upper bound being exclusive:
    // three links give 0, 1 or 2.
    const int index = math::RandomIntBetween(0, static_cast<int>(links.size()));
    if (Core::Application* app = Core::Application::Get())
        app->OpenWebAddress(links[static_cast<std::size_t>(index)]);
}

namespace {

void Play(const char* sample)
{
    if (Core::SoundOutput* sound = Core::GetSoundOutput())
        sound->PlaySample(sample);
}

}  // namespace

}  // namespace MKG

MKGBaseItem::MKGBaseItem(const MKG::Node* element)
    : x_(MKG::Int(element, "x")),
      y_(MKG::Int(element, "y")),
      yBound_(MKG::Int(element, "yBound")),
      type_(Xml::RapidReadString(element, "type"))
{
}

MKGTexture::MKGTexture(const MKG::Node* element) : MKGBaseItem(element)
{
    const std::string id = Xml::RapidReadString(element, "textureId");
    // A borrowed pointer, unlike the pictures from LoadPicture. Without an id it stays null and
    // Draw does nothing.
    if (!id.empty())
        texture_ = Core::resourceManager.GetTexture(id);
}

void MKGTexture::Draw()
{
    if (!texture_)
        return;
    texture_->Bind(0, 0);
    texture_->Draw(IPoint(x_, y_));
}

MKGButton::MKGButton(const MKG::Node* element, GUI::Widget* owner) : MKGBaseItem(element)
{
    const MKG::Node* textures = element->first_node("Textures");
    // Without a "Textures" element all three pictures are null. The hand button gets raw pointers
    // while this object keeps ownership; the pictures are declared before hand_, so hand_ is
    // destroyed first.
    auto picture = [&](const char* which) {
        return textures ? MKG::LoadPicture(Xml::RapidReadString(textures, which)) : nullptr;
    };
    normal_ = picture("normal");
    active_ = picture("active");
    pressed_ = picture("pressed");
    hand_ = std::make_unique<HandButtonSimple>("MKGButton", owner, x_, y_, normal_.get(), active_.get(),
                                               pressed_.get(), nullptr);
}

// Defined here because the header just forward-declares the types its unique_ptr members must
// delete.
MKGButton::~MKGButton() = default;

void MKGButton::Draw() { hand_->Draw(IPoint(0, 0), 1.0f); }

void MKGButton::Update(float dt) { hand_->Update(dt); }

void MKGButton::MouseMove(const IPoint& p) { hand_->MouseMove(p); }

bool MKGButton::MouseDown(const IPoint& p)
{
    if (!hand_->MouseDown(p))
        return false;
    isPressed_ = true;
    return true;
}

void MKGButton::MouseUp(const IPoint& p)
{
    hand_->MouseUp(p);
    // Both tests are needed: a press dragged off the button, or a release without a press, opens
    // nothing. The flag is cleared either way.
    if (Contains(p) && isPressed_)
        MKG::OpenRandomLink(links);
    isPressed_ = false;
}

bool MKGButton::Contains(const IPoint& p) const { return hand_->Contains(p); }

MKGIcon::MKGIcon(std::string name, std::vector<std::string> links)
    : name_(std::move(name)), links_(std::move(links))
{
    frame_ = Core::resourceManager.GetTexture("MoreKorvaneGamesRamka");
}

MKGIcon::~MKGIcon() = default;

bool MKGIcon::SetUp(const MKG::Node* link, const IPoint& position, const std::string& dir, float delay,
                    const MKG::Node* tooltip)
{
    position_ = position;
    picture_ = MKG::LoadPicture(Xml::RapidReadString(link, "mainTexture"));
    delay_ = countdown_ = delay;

    offsetCurve_.Clear();
    tiltCurve_.Clear();
    // The icon slides in from one side, overshoots and settles. "right" gives offsets -40, 3, 0
    // and tilts -3, 0; any other value gives 40, -3, 0 and 3, 0.
    const float side = dir == "right" ? -1.0f : 1.0f;
    for (float key : {40.0f * side, -3.0f * side, 0.0f})
        offsetCurve_.addKey(key);
    for (float key : {3.0f * side, 0.0f})
        tiltCurve_.addKey(key);
    offsetCurve_.CalculateGradient(false);
    tiltCurve_.CalculateGradient(false);

    std::vector<std::pair<std::string, std::string>> lines;
    // The lines are measured first and added afterwards, because each paragraph is centred in the
    // width of the widest one.
    int widest = 0;
    if (const MKG::Node* description = link->first_node("Description")) {
        for (const MKG::Node* line = description->first_node("line"); line; line = line->next_sibling("line")) {
            const std::string font = Xml::RapidReadString(line, "font");
            const std::string text(line->value(), line->value_size());
            widest = std::max(widest, Render::GetTextWidthInFont(text, font));
            lines.emplace_back(font, text);
        }
    }
    description_ = std::make_shared<TText>();
    for (const auto& line : lines)
        description_->AddParagraph(line.second,
                                   "width=" + std::to_string(widest) + " font=" + line.first + " align=center",
                                   nullptr);

    tooltip_ = tooltip ? std::make_unique<Tooltip>(tooltip) : std::make_unique<Tooltip>();
    if (tooltip && tooltip->first_node("explicitPos") && picture_) {
        const IPoint size = description_->GetSize();
        // Centres the text over the picture and lifts it above the top edge. With the icon at
        // (100, 300), a picture 200 wide and text of 120 by 40, the anchor is (125, 236).
        tooltip_->SetAnchor(Menu::SaturateInt(std::int64_t(position_.x) + picture_->width / 2 - size.x / 2 - 15),
                            Menu::SaturateInt(std::int64_t(position_.y) - size.y - 24));
    }
    return picture_ != nullptr;
}

void MKGIcon::Appear()
{
    countdown_ = delay_;
    state_ = Appearing;
    hoverTime_ = 0.0f;
}

void MKGIcon::Update(float dt)
{
    if (state_ == Hidden)
        return;
    if (state_ == Appearing) {
        countdown_ -= dt;
        if (countdown_ < 0.0f) {
            // Parked below zero so that later frames keep passing the test above. The entrance
            // clock already advances in the frame the delay runs out.
            countdown_ = -1.0f;
            appearTime_ += dt;
            if (appearTime_ > appearDuration_) {
                appearTime_ = appearDuration_;
                state_ = Shown;
            }
        }
    } else if (mouseOver_) {
        // The clock runs up while hovered and back down otherwise, between 0 and hoverDuration_,
        // so a highlight interrupted halfway reverses from where it stands.
        hoverTime_ = std::min(hoverTime_ + dt, hoverDuration_);
    } else {
        hoverTime_ = std::max(hoverTime_ - dt, 0.0f);
    }
    if (tooltip_)
        tooltip_->Update(dt);
}

bool MKGIcon::IsOver(const IPoint& p) const
{
    // In 64 bits: slot positions come from the links file.
    return picture_ && position_.x < p.x && std::int64_t(p.x) < std::int64_t(position_.x) + picture_->width &&
           position_.y < p.y && std::int64_t(p.y) < std::int64_t(position_.y) + picture_->height;
}

void MKGIcon::MouseMove(const IPoint& p)
{
    // Hover is recorded just for a fully shown icon, and MouseDown relies on that record, not on
    // its own point.
    if (state_ != Shown)
        return;
    const bool over = IsOver(p);
    if (over && !mouseOver_)
        MKG::Play("ButtonOnMouse");
    mouseOver_ = over;
    if (!tooltip_)
        return;
    const int tip = tooltip_->GetState();
    // The tooltip's state is checked so that repeated moves over the icon do not call Show again
    // while it is appearing or shown.
    if (over && (tip == Tooltip::Hidden || tip == Tooltip::Waiting))
        tooltip_->Show(description_, 0.0f, -1.0f);
    else if (!over && (tip == Tooltip::Appearing || tip == Tooltip::Shown || tip == Tooltip::Hiding))
        tooltip_->Hide();
}

bool MKGIcon::MouseDown(const IPoint&)
{
    if (!mouseOver_)
        return false;
    MKG::Play("ButtonClick");
    pressed_ = true;
    return true;
}

void MKGIcon::MouseUp(const IPoint&, bool mayOpen)
{
    if (mouseOver_ && pressed_ && mayOpen)
        MKG::OpenRandomLink(links_);
    pressed_ = false;
}

void MKGIcon::Draw()
{
    if (state_ == Hidden || !picture_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    const float w = static_cast<float>(picture_->width);
    const float h = static_cast<float>(picture_->height);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    if (state_ == Appearing) {
        const float t = appearTime_ / appearDuration_;
        // The slide and tilt use the eased time, the fade the linear one.
        const float e = math::ease(t, 0.4f, 0.4f);
        const float dx = offsetCurve_.getGlobalFrame(e);
        const float a = tiltCurve_.getGlobalFrame(e);
        Render::PushAlpha(math::Lerp(0.0f, 1.0f, t));
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(position_.x) + dx, static_cast<float>(position_.y), 0.0f));
        device.PushMatrix();
        // Moves the origin to the picture's centre so that it tilts about its middle, then back to
        // its corner for drawing.
        device.Translate(math::Vector3(w / 2.0f, h / 2.0f, 0.0f));
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), a);
        device.Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
        picture_->Bind(0, 0);
        picture_->Draw(IPoint(0, 0));
        device.PopMatrix();
        device.PopMatrix();
        Render::PopAlpha();
        return;
    }
    const float e = math::ease(hoverTime_ / hoverDuration_, 0.4f, 0.4f);
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position_.x), static_cast<float>(position_.y), 0.0f));
    device.PushMatrix();
    device.Translate(math::Vector3(w / 2.0f, h / 2.0f, 0.0f));
    // Grows by up to 5% about the centre as the hover clock fills.
    device.ScaleUniform(math::Lerp(1.0f, 1.05f, e));
    device.Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
    picture_->Bind(0, 0);
    picture_->Draw(IPoint(0, 0));
    if (frame_) {
        device.SetBlendMode(Render::BLEND_ADDITIVE);
        Render::PushAlpha(math::Lerp(0.0f, 0.5f, e));
        frame_->Bind(0, 0);
        frame_->Draw(IPoint(0, 0));
        // Normal blending has to be back before the tooltip is drawn.
        device.SetBlendMode(Render::BLEND_ALPHA);
        Render::PopAlpha();
    }
    device.PopMatrix();
    device.PopMatrix();
    // Drawn after both matrices are popped, so it neither moves nor grows with the icon. The early
    // return above leaves it out during the entrance.
    if (tooltip_)
        tooltip_->Draw();
}
