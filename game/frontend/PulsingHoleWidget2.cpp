/*
 * Covers the window with one textured quad and recomputes its second set of texture coordinates
 * each frame, so that the hole picture swells, shrinks and follows a moving point. Update advances
 * a sine whose strength and speed are drawn at random within the configured ranges, then asks the
 * movie player for the point. Draw turns the resulting spread and centre into coordinates.
 */
#include "game/frontend/PulsingHoleWidget2.h"

#include <tinyxml.h>

#include <cmath>

#include "foundation/FPoint.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/VariableSet.h"
#include "foundation/XmlAttributes.h"
#include "game/frontend/IntroSupport.h"
#include "render/RenderDeviceImpl.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

float Required(const TiXmlElement* xml, const char* name)
{
    // A missing attribute, or no element at all, is logged and read as 0, so the widget still gets
    // built.
    if (!xml || !Xml::HasAttr(xml, name)) {
        LogError(std::string("PulsingHoleWidget2 without \"") + name + "\", taken as 0");
        return 0.0f;
    }
    return Xml::ReadFloat(xml, name);
}

}  // namespace

PulsingHoleWidget2::PulsingHoleWidget2(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    hole_ = Core::resourceManager.GetTexture("#JUSTAHOLE");
    if (hole_ && hole_->allocatedWidth > 0 && hole_->allocatedHeight > 0) {
        // The picture may fill only part of its allocated texture: 600 of 1024 texels gives a
        // scale of about 0.586. Without usable sizes the scales stay 1.
        uvScaleX_ = float(hole_->width) / float(hole_->allocatedWidth);
        uvScaleY_ = float(hole_->height) / float(hole_->allocatedHeight);
    }
    meanSpread_ = Required(xml, "uv_spread_med");
    spread_ = meanSpread_;
    ampLow_ = Required(xml, "amp_low");
    ampHigh_ = Required(xml, "amp_high");
    freqLow_ = Required(xml, "freq_low");
    freqHigh_ = Required(xml, "freq_high");
    amplitude_ = (ampLow_ + ampHigh_) / 2.0f;
    frequency_ = (freqLow_ + freqHigh_) / 2.0f;

    const float W = float(Intro::WindowWidth());
    const float H = float(Intro::WindowHeight());
    // Draw tells the edges apart by x and y being above zero, so the left and bottom corners must
    // stay at exactly 0.
    const float corners[4][2] = {{0.0f, 0.0f}, {W, 0.0f}, {0.0f, H}, {W, H}};
    for (int i = 0; i < 4; ++i) {
        quad_[i] = Render::VertexTex2();
        quad_[i].x = corners[i][0];
        quad_[i].y = corners[i][1];
        quad_[i].color = 0x01000000u;
    }
}

void PulsingHoleWidget2::Update(float dt)
{
    const float oldPhase = time_ * frequency_;
    time_ += dt;
    const float phase = time_ * frequency_;
    const bool half = oldPhase < 0.5f && 0.5f <= phase;
    const bool whole = oldPhase < 1.0f && 1.0f <= phase;
    // Phase 1 is a full cycle. A new amplitude is picked just past 0.5 and 1, where the sine is
    // near zero, so the spread doesn't jump.
    if (half || whole)
        amplitude_ = ampLow_ + math::RandFraction() * (ampHigh_ - ampLow_);
    if (whole) {
        if (frequency_ > 0.0f)
            time_ = std::fmod(time_, 1.0f / frequency_);
        frequency_ = freqLow_ + math::RandFraction() * (freqHigh_ - freqLow_);
    }
    spread_ = amplitude_ * std::sin(kTwoPi * phase) + meanSpread_;

    GUI::Widget* player = Intro::FindWidget("MoviePlayer", "MoviePlayerWidget");
    if (!player)
        return;
    Message answer = player->QueryState(Message("GetObjPosition", "empty1"));
    // No answer (no clip, no such object): the opening stays where it was.
    if (answer.getVariables().getKind("pos") != VariableSet::kFPoint)
        return;
    const FPoint pos = answer.getVariables().getFPoint("pos");
    centreX_ = pos.x - float(Intro::WindowWidth()) / 2.0f;
    centreY_ = pos.y - float(Intro::WindowHeight()) / 2.0f;
}

void PulsingHoleWidget2::Draw()
{
    const float b = spread_;
    const float c = uvScaleX_;
    const float e = uvScaleY_;
    const float W = float(Intro::WindowWidth());
    const float H = float(Intro::WindowHeight());
    // Places the picture's middle on the centre point whatever the spread. With c = 1, b = 1, W =
    // 800 and centreX_ = 200, u runs from -1 to 1 across the window and is 0.5 at x = 600. A
    // larger spread fits more texture into the window, so the opening looks smaller.
    const float left = c * (0.5f - b) - 2.0f * b * c * centreX_ / W;
    const float bottom = e * (0.5f - b) - 2.0f * b * e * centreY_ / H;
    for (Render::VertexTex2& v : quad_) {
        v.u2 = v.x > 0.0f ? left + 2.0f * b * c : left;
        v.v2 = v.y > 0.0f ? bottom + 2.0f * b * e : bottom;
    }
    Render::device->BindTexture(hole_, 0, 0);
    Render::device->BindTexture(hole_, 1, 1);
    Render::device->DrawQuadTex2(quad_);
    Render::BindFont("arial");
}
