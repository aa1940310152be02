/*
 * Shows a run of pictures, each between a fade in and a fade out, then lets the last black fade
 * away. The constructor loads the pictures and lowers the application's splash count to match.
 * Update drives the fades and steps current_, while Draw notices that current_ has reached the
 * count and starts the finish, which Update then completes. The widget therefore needs both calls
 * to reach its end.
 */
#include "game/widgets/SplashesWidget.h"

#include "app/Application.h"
#include "foundation/FileAccess.h"
#include "foundation/FileListing.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

constexpr const char kBrandingMask[] = "..\\screenbranding\\*.jpg";
constexpr const char* kSidePictures[] = {"..\\fsdata\\splash1.jpg", "..\\fsdata\\splash2.jpg"};
// The black bands beside a target narrower than a wide full screen.
constexpr int kBandWidth = 208;

int SplashCount()
{
    const Core::Application* application = Core::Application::Get();
    return application ? application->GetNumOfSplashes() : 0;
}

// The standard tolower takes only unsigned char values or EOF, so a char that may be negative, as
// in an accented name, is cast first.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::shared_ptr<Render::Texture> LoadPicture(const std::string& name)
{
    // Held over both the load and the upload, so no other holder of the lock can run between the
    // two.
    std::lock_guard<std::recursive_mutex> guard(Render::DecodeBufferLock());
    std::shared_ptr<Render::Texture> texture = Render::Texture::TextureFromPath(name);
    texture->Upload();
    return texture;
}

const std::string* Find(const std::vector<std::pair<std::string, std::string>>& sides, const std::string& key)
{
    for (const auto& side : sides)
        if (side.first == key) return &side.second;
    return nullptr;
}

void FillBlack(const IRect& rect, int alpha)
{
    Render::PushColor(Color(0, 0, 0, alpha));
    Render::DrawRect(rect);
    Render::PopColor();
}

}  // namespace

// The search starts at index 3 to pass over the dots of a leading "..\", so
// "..\fsdata\splash1.jpg" gives "..\fsdata\splash1". For a branding picture the key equals the
// part before "_left." or "_right." in its side pictures' names, which is how they are matched.
std::string SplashesWidget::KeyOf(const std::string& name)
{
    const std::size_t dot = name.size() > 3 ? name.find('.', 3) : std::string::npos;
    return name.substr(0, dot);
}

SplashesWidget::Listing SplashesWidget::ListPictures()
{
    Listing listing;
    std::vector<std::string> names = FindFiles(kBrandingMask, FileAttributeFilter::NotFolder());
    // The order a Windows folder listing gives.
    std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
    // Added after the sort, so they come last whatever their names.
    for (const char* name : kSidePictures)
        if (ResourceFileExists(name)) names.push_back(name);

    for (std::string& name : names) {
        const std::size_t left = name.find("_left.");
        const std::size_t right = name.find("_right.");
        if (left != std::string::npos)
            listing.left.emplace_back(name.substr(0, left), name);
        else if (right != std::string::npos)
            listing.right.emplace_back(name.substr(0, right), name);
        else
            listing.pictures.push_back(std::move(name));
    }
    return listing;
}

SplashesWidget::SplashesWidget(const std::string& name, const TiXmlElement* /*xml*/) : GUI::Widget(name)
{
    Core::Application* application = Core::Application::Get();
    if (SplashCount() < 1) return;
    const Listing listing = ListPictures();
    for (const std::string& picture : listing.pictures) {
        const std::string key = KeyOf(picture);
        Entry entry;
        entry.main = LoadPicture(picture);
        if (const std::string* left = Find(listing.left, key)) entry.left = LoadPicture(*left);
        // A lone left picture serves both sides; a lone right one is loaded but not drawn, since
        // DrawPicture wants both.
        if (const std::string* right = Find(listing.right, key))
            entry.right = LoadPicture(*right);
        else
            entry.right = entry.left;
        pictures_.push_back(std::move(entry));
    }
    current_ = 0;
    // Five wanted and three found gives 3; two wanted and three found stays 2, and the third is
    // not shown.
    if (application)
        application->SetNumOfSplashes(std::min(application->GetNumOfSplashes(), static_cast<int>(pictures_.size())));
}

SplashesWidget::~SplashesWidget() = default;

void SplashesWidget::AcceptMessage(const Message& message)
{
    if (message.is("Release")) pictures_.clear();
}

// The hold clock restarts here and not when the next picture is fully visible. With two
// half-second fades, 3.5 seconds leave that picture 2.5 seconds at full brightness; the first has
// just its own fade in and gets 3.
void SplashesWidget::StartFadeOut()
{
    transition_ = true;
    fadingOut_ = true;
    fadingIn_ = false;
    fade_ = 0.0f;
    shownTime_ = 0.0f;
}

bool SplashesWidget::MouseDown(const IPoint& /*p*/)
{
    // A click during a fade is swallowed without effect, so it can't restart the fade.
    if (!transition_) StartFadeOut();
    return true;
}

void SplashesWidget::Update(float dt)
{
    if (finishing_) {
        alpha_ -= kFadeSpeed * dt;
        if (alpha_ < 0.0f) {
            alpha_ = 0.0f;
            if (Core::Application* application = Core::Application::Get()) application->SetInSplash(false);
        }
        return;
    }
    if (transition_) {
        fade_ += kFadeSpeed * dt;
        if (fade_ >= 1.0f) {
            if (fadingIn_) {
                transition_ = fadingIn_ = fadingOut_ = false;
                fade_ = 0.0f;
            } else if (fadingOut_) {
                // The screen is fully black here, so the picture can change unseen. transition_
                // stays set, and after the last picture this keeps the overlay black while the
                // finish fades it with alpha_.
                ++current_;
                fade_ = 0.0f;
                fadingOut_ = false;
                fadingIn_ = true;
            }
        }
    }
    shownTime_ += dt;
    if (shownTime_ > kHoldTime && !transition_) StartFadeOut();
}

void SplashesWidget::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const int width = device.GetTargetWidth();
    const int height = device.GetTargetHeight();
    device.EnableTexturing(true);
    if (current_ < SplashCount()) {
        // The count can exceed the list once a "Release" message has emptied it, so the index is
        // checked again.
        if (current_ < static_cast<int>(pictures_.size())) DrawPicture(pictures_[current_], width, height);
        DrawOverlay(width, height);
        return;
    }
    if (!finishing_) {
        finishing_ = true;
        alpha_ = 1.0f;
    }
    Render::PushAlpha(alpha_);
    DrawOverlay(width, height);
    Render::PopAlpha();
}

// An 800-pixel picture on a 1024-pixel target gets margins of 112, filled with black and then with
// the side pictures stretched to fit. For a picture wider than the target the margin is negative,
// which crops both sides evenly.
void SplashesWidget::DrawPicture(const Entry& entry, int width, int height) const
{
    Render::RenderDeviceImpl& device = *Render::device;
    const int margin = (width - entry.main->width) / 2;
    if (margin > 0) {
        device.EnableAlphaBlending(true);
        device.EnableTexturing(false);
        FillBlack(IRect(0, 0, width, height), 255);
        if (device.IsTargetNarrowerThanWindow()) {
            FillBlack(IRect(-kBandWidth, 0, kBandWidth, height), 255);
            FillBlack(IRect(width, 0, kBandWidth, height), 255);
        }
        device.EnableTexturing(true);
        if (entry.left && entry.right) {
            entry.left->DrawInRectUV(IRect(0, 0, margin, height), 0.0f, 1.0f, 0.0f, 1.0f);
            entry.right->DrawInRectUV(IRect(margin + entry.main->width, 0, margin, height), 0.0f, 1.0f, 0.0f, 1.0f);
        }
    }
    entry.main->Draw(IPoint(margin, 0));
}

void SplashesWidget::DrawOverlay(int width, int height) const
{
    if (!transition_) return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableAlphaBlending(true);
    device.SetBlendMode(0);
    device.EnableTexturing(false);
    const float fade = std::clamp(fade_, 0.0f, 1.0f);
    int alpha = 0;
    if (fadingIn_)
        alpha = 255 - math::LerpInt(0, 255, fade);
    else if (fadingOut_)
        alpha = math::LerpInt(0, 255, fade);
    FillBlack(IRect(0, 0, width, height), alpha);
    if (device.IsTargetNarrowerThanWindow()) {
        FillBlack(IRect(-kBandWidth, 0, kBandWidth, height), alpha);
        FillBlack(IRect(width, 0, kBandWidth, height), alpha);
    }
    device.EnableTexturing(true);
}
