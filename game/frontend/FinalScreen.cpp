/*
 * Moves the ending picture in Update and paints it back to front in Draw, where the order of the
 * calls decides what covers what. The constructor fetches the textures and the text and fills the
 * cloud and flame lists, and a picture that was not found is simply left out. Each flame in
 * flames_ points at an effect held by flameEffects_, so the two are used together. Mouse and
 * keyboard both end in the same message.
 */
#include "game/frontend/FinalScreen.h"

#include "foundation/Message.h"
#include "foundation/MathUtils.h"
#include "game/faerie/Faerie.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

void DrawPicture(Render::Texture* texture)
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    texture->Draw(IPoint(0, 0));
}

void PostContinue() { Core::messageManager.putMessage(Message("Continue")); }

}  // namespace

FinalScreen::FinalScreen(const std::string& name, const TiXmlElement*) : GUI::Widget(name)
{
    sky_ = Core::resourceManager.GetTexture("#FinalScreenSky");
    town_ = Core::resourceManager.GetTexture("#FinalScreenTown");
    cloud1_ = Core::resourceManager.GetTexture("#FinalScreenCloud1");
    cloud2_ = Core::resourceManager.GetTexture("#FinalScreenCloud2");
    frame_ = Core::resourceManager.GetTexture("#FinalScreenRamka");

    if (ParticleEffect* sun = sunEffects_.AddEffect("CreditsSun")) {
        sun->SetPosition(FPoint(395.0f, 521.0f));
        sun->Reset();
    }

    for (int i = 0; i < kClouds; ++i) {
        Cloud cloud;
        // With six clouds, the first three take one picture and the last three the other.
        cloud.texture = i < kClouds / 2 ? cloud1_ : cloud2_;
        cloud.speed = math::RandomBetween(5.0f, 30.0f);
        cloud.y = math::RandomBetween(200.0f, 350.0f);
        cloud.x = math::RandomBetween(0.0f, 450.0f);
        clouds_.push_back(cloud);
    }

    epilogue_ = Core::resourceManager.GetSharedText("Epilogue");

    // The factor 0.4 slows the vertical wander against the horizontal one: a frequency of 1.5
    // becomes 0.6.
    for (int i = 0; i < kFlames; ++i)
        flames_.push_back(Flame::Make(flameEffects_, 0.4f));

    // This one is added through the widget, not to a container of this class, so neither
    // sunEffects_ nor flameEffects_ handles it.
    smoke_ = AddEffect("CreditsDym");
    if (smoke_) {
        smoke_->SetPosition(FPoint(154.0f, 272.0f));
        smoke_->Reset();
    }
}

FinalScreen::~FinalScreen() = default;

bool FinalScreen::MouseDown(const IPoint&)
{
    PostContinue();
    return false;
}

void FinalScreen::AcceptMessage(const Message& message)
{
    // Only the text starts over; clouds, flames and time_ run on.
    if (message.is("Reset"))
        scroll_ = 0.0f;
    else if (message.is("KeyPress"))
        PostContinue();
}

void FinalScreen::Update(float dt)
{
    time_ += dt;
    for (Cloud& cloud : clouds_) {
        cloud.x += dt * cloud.speed;
        // A cloud 200 wide re-enters at -200, just outside the left edge, and so slides in instead
        // of popping up.
        if (cloud.x > kColumnX)
            cloud.x = cloud.texture ? -static_cast<float>(cloud.texture->width) : 0.0f;
    }
    // This is 1/120 per unit of dt, so one pass of the text takes 120 units, and then it begins
    // again from 0.
    scroll_ += dt * 0.008333334f;
    if (scroll_ >= 1.0f)
        scroll_ = 0.0f;
    for (Flame& flame : flames_) {
        flame.phase += dt * 0.5f;
        // Over the right column: x 517..797, y -50..650.
        flame.Apply(flameEffects_, flame.Position(FPoint(657.0f, 300.0f), 70.0f, 175.0f), 0.3f);
    }
}

void FinalScreen::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    DrawPicture(sky_);
    sunEffects_.Draw();

    for (const Cloud& cloud : clouds_) {
        if (!cloud.texture)
            continue;
        device.PushMatrix();
        device.Translate(math::Vector3(cloud.x, cloud.y, 0.0f));
        cloud.texture->Bind(0, 0);
        Render::PushAlpha(0.3764706f);
        // Four faint copies are laid over each other, each swaying up to 2 units on either axis
        // with its own phase and vertical rate, so the outline keeps shifting.
        for (int k = 1; k <= 4; ++k) {
            device.PushMatrix();
            device.Translate(math::Vector3(2.0f * math::Sin(time_ + 3.0f * (k - 1)),
                                           2.0f * math::Sin(0.3f * k * time_ - 4.0f * (k - 1)), 0.0f));
            cloud.texture->Draw(IPoint(0, 0));
            device.PopMatrix();
        }
        Render::PopAlpha();
        device.PopMatrix();
    }

    // The column is a plain fill, so texturing is off for it and must be on again before the text
    // and pictures that follow.
    device.EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, 255));
    Render::DrawRect(IRect(515, 0, 285, 600));
    Render::PopColor();
    device.EnableTexturing(true);

    if (epilogue_) {
        const float height = static_cast<float>(epilogue_->GetSize().y);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        // The travel is the text's height plus the column's 600: a text 1000 high goes from 0 to
        // 1600 and stands at 800 when scroll_ is 0.5.
        device.Translate(math::Vector3(657.0f, math::Lerp(0.0f, height + 600.0f, scroll_), 0.0f));
        epilogue_->Draw(0.0f, 0.0f);
        device.PopMatrix();
    }

    // Drawn after the column and the text, the flames lie over both, while the town covers them.
    flameEffects_.Draw();
    DrawPicture(town_);

    // The faerie scale stays 1, so she is drawn where she stands.
    if (Faerie* faerie = Faerie::GetCurrent()) {
        device.PushMatrix();
        faerie->Draw();
        device.PopMatrix();
    }

    DrawPicture(frame_);
}
