/*
 * Builds one picture object from its XML element, draws it, tests points against its opaque texels
 * and carries it through its states. The constructor settles on Hidden, Decor or Gone; the Start
 * methods switch to a timed state, and Update runs the timer until the item is Gone. A find also
 * breaks the picture into dots, which Update moves and drops independently of the state. The first
 * arrival strikes the title. HitTest and TexelToScene apply the same zoom, turn and hotspot in
 * opposite directions, so a change to one must be mirrored in the other.
 */
#include "game/cardgames/HoItem.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "game/questeffects/EffectText.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Ho {

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;
// Beyond this a texel coordinate cannot lie on any picture; it also keeps the
// conversion to int defined.
constexpr float kFarTexel = 1.0e6f;

// The text of a text id, else the value itself.
std::string TextOrValue(const std::string& value)
{
    if (!value.empty() && Core::resourceManager.HasText(value))
        return Core::resourceManager.GetText(value).ToString();
    return value;
}

// The order decides which name is reported when several are missing, since the constructor stops
// at the first gap.
const char* const kRequired[] = {"textureId", "x",     "y",        "angle",  "xZoom", "yZoom", "visible",
                                 "enabled",   "color", "alpha", "objectId", "name", "group"};

}  // namespace

Item::Item(const std::string& texturePath, const TiXmlElement* picture, std::string* missing, bool* alphaClamped)
{
    if (missing) {
        missing->clear();
        for (const char* name : kRequired)
            if (!Xml::HasAttr(picture, name)) {
                *missing = name;
                break;
            }
    }
    position_ = FPoint(static_cast<float>(Xml::ReadInt(picture, "x")), static_cast<float>(Xml::ReadInt(picture, "y")));
    angle_ = Xml::ReadFloat(picture, "angle");
    xZoom_ = Xml::ReadFloat(picture, "xZoom");
    yZoom_ = Xml::ReadFloat(picture, "yZoom");
    visible_ = Xml::ReadBool(picture, "visible");
    enabled_ = Xml::ReadBool(picture, "enabled");
    color_ = Xml::ReadColor(picture, "color");

    objectId_ = Xml::ReadString(picture, "objectId");
    name_ = Xml::ReadString(picture, "name");
    group_ = Xml::ReadString(picture, "group");
    // An empty name falls back to the object id unchanged, a filled one may be a text id, and a
    // group overrides both. Members of one group therefore give the title list the same name.
    name_ = name_.empty() ? objectId_ : TextOrValue(name_);
    if (!group_.empty())
        name_ = group_;

    // Stored after ReadColor, so this attribute decides the alpha whatever the colour brought
    // along. The clamp must come before the cast to eight bits: 300 becomes 255, while a bare cast
    // would give 44.
    const int alpha = Xml::ReadInt(picture, "alpha");
    const int clamped = std::clamp(alpha, 0, 255);
    if (alphaClamped)
        *alphaClamped = clamped != alpha;
    color_.a = static_cast<std::uint8_t>(clamped);

    // Only a visible picture gets a texture. The others keep a null one, which DrawAt and the
    // texel methods test for.
    if (visible_) {
        {
            // Held from the decoding through the upload, so no other holder of this lock can come
            // between the two.
            std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
            texture_ = Render::Texture::TextureFromPath(texturePath, true, 1);
            if (texture_->width > 0 && texture_->height > 0)
                texture_->Upload(true);
        }
        // Integer halves: a 5 by 4 texture has its hotspot at (2, 2). This texel lies at
        // position_, and the zoom and turn leave it there.
        hotspot_ = IPoint(texture_->width / 2, texture_->height / 2);
        state_ = enabled_ ? ItemState::Hidden : ItemState::Decor;
    } else {
        state_ = ItemState::Gone;
    }

    const TiXmlElement* attributes = picture ? picture->FirstChildElement("attributes") : nullptr;
    shadow_ = attributes ? Xml::ReadString(attributes, "shadow") : std::string();
}

// Defined here because the header only declares Render::Texture, and unique_ptr needs the complete
// type to delete it.
Item::~Item() = default;

// Multiplies scale into the item's own zoom and adds extraAngle to its own angle, leaving the
// members unchanged. Matrix and colour are popped again, so the caller's drawing state survives.
void Item::DrawAt(float scale, float extraAngle, const FPoint& position)
{
    if (!texture_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(position.x, position.y, 0.0f));
    device.Scale(xZoom_ * scale, yZoom_ * scale, 1.0f);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle_ + extraAngle);
    Render::PushColor(color_);
    texture_->Draw(IPoint(-hotspot_.x, -hotspot_.y));
    Render::PopColor();
    device.PopMatrix();
}

void Item::DrawAnimated()
{
    if (state_ == ItemState::Found) {
        const float t = timer_;
        const float scale = pulse_.ValueAt(t);
        // Full until t = 0.75, then down to 0 at t = 1: at 0.9 it is 1 - 0.15 * 4 = 0.4.
        const float alpha = t > 0.75f ? 1.0f - (t - 0.75f) * 4.0f : 1.0f;
        Render::PushAlpha(alpha);
        DrawAt(scale, 0.0f, position_);
        // A second pass over the first, with an alpha that grows from 0 to about 0.84 at t = 1.
        // The mode returns to 0 so that later drawing is not affected.
        Render::device->SetBlendMode(2);
        Render::PushAlpha(std::sin(t));
        DrawAt(scale, 0.0f, position_);
        Render::PopAlpha();
        Render::device->SetBlendMode(0);
        Render::PopAlpha();
    } else if (state_ == ItemState::ShadowFading) {
        Render::PushAlpha(math::Lerp(1.0f, 0.0f, timer_ / kShadowDuration));
        DrawAt(1.0f, 0.0f, position_);
        Render::PopAlpha();
    }
    // Outside the state test, so dots still in flight are drawn even when the item is already
    // Gone.
    for (Dot& dot : dots_)
        dot.Draw();
}

// Complements DrawAnimated: a found item drops out here and is drawn there from then on.
void Item::DrawStatic()
{
    if (IsDecorOrHidden())
        DrawAt(1.0f, 0.0f, position_);
}

void Item::DrawDecor()
{
    if (state_ == ItemState::Decor)
        DrawAt(1.0f, 0.0f, position_);
}

void Item::DrawDifference()
{
    if (IsDecorOrHidden()) {
        DrawAt(1.0f, 0.0f, position_);
    } else if (state_ == ItemState::DifferenceFound) {
        // Linear: at a timer of 0.15 the alpha is 1 - 0.15 / 0.6 = 0.75.
        Render::PushAlpha(1.0f - timer_ / kDifferenceDuration);
        DrawAt(1.0f, 0.0f, position_);
        Render::PopAlpha();
    }
}

void Item::Update(float dt)
{
    switch (state_) {
    case ItemState::Found:
        // Found keeps its timer as a fraction from 0 to 1, which the pulse keys are laid out in; a
        // dt of 0.13 adds 0.1. The other timed states add dt itself.
        timer_ += dt / kFoundDuration;
        if (timer_ > 1.0f)
            state_ = ItemState::Gone;
        break;
    case ItemState::DifferenceFound:
        timer_ += dt;
        if (timer_ > kDifferenceDuration)
            state_ = ItemState::Gone;
        break;
    case ItemState::ShadowFading:
        timer_ += dt;
        if (timer_ > kShadowDuration)
            state_ = ItemState::Gone;
        break;
    default:
        break;
    }
    // Compacts both lists in place, so index k names the same dot in dots_ and dotOwns_. If dots 1
    // and 3 of five arrive, 0, 2 and 4 move to 0, 1 and 2, and kept ends at 3.
    bool removed = false;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < dots_.size(); ++k) {
        dots_[k].Update(dt);
        if (dots_[k].GetState() == Dot::Arrived) {
            removed = true;
            continue;
        }
        if (kept != k) {
            dots_[kept] = dots_[k];
            dotOwns_[kept] = dotOwns_[k];
        }
        ++kept;
    }
    dots_.erase(dots_.begin() + static_cast<std::ptrdiff_t>(kept), dots_.end());
    dotOwns_.resize(kept);
    // A picture with no opaque texel spawns no dot: its title is struck once
    // it has crumbled, or the stage could never end.
    if (crumbled_ && (removed || dots_.empty()))
        StrikeTitle();
}

// Later arrivals stop at the flag, so the list hears of an item once per crumble.
void Item::StrikeTitle()
{
    if (titleStruck_)
        return;
    titleStruck_ = true;
    if (titleList_)
        titleList_->OnItemFound(name_);
}

int Item::TexelRows() const { return texture_ ? texture_->height : 0; }
int Item::TexelColumns() const { return texture_ ? texture_->width : 0; }

// The texture takes the column first, hence the swap. Crumble also asks for places off the
// picture, which count as clear.
bool Item::IsOpaqueTexel(int row, int column) const { return texture_ && texture_->HitTest(column, row); }

bool Item::HitTest(const FPoint& point) const
{
    if (state_ != ItemState::Hidden || !texture_)
        return false;
    // A zoom of 0 draws nothing and would divide by zero.
    if (xZoom_ == 0.0f || yZoom_ == 0.0f)
        return false;
    const FPoint d = (point - position_).Rotated(-angle_ * kDegToRad);
    const auto toTexel = [this](const FPoint& v, IPoint& out) {
        const FPoint z(v.x / xZoom_, v.y / yZoom_);
        // Written as a negated "less than" so that NaN is refused too; a plain "greater or equal"
        // would let it through.
        if (!(std::fabs(z.x) < kFarTexel) || !(std::fabs(z.y) < kFarTexel))
            return false;
        out = z.ToIPoint() + hotspot_;
        return true;
    };
    // The texel under the point, and those one unit further and one unit back along both of the
    // item's turned axes.
    IPoint c, p, m;
    if (!toTexel(d, c) || !toTexel(d + FPoint(1.0f, 1.0f), p) || !toTexel(d - FPoint(1.0f, 1.0f), m))
        return false;
    // Covers the texels that one scene unit spans. At zoom 1, with c = 50, p = 51 and m = 49, only
    // 50 is tested; at zoom 0.25, with p = 54 and m = 46, the range is 47 .. 53, so thin parts are
    // not stepped over. Using both p and m also handles a negative zoom, where they trade places.
    int x0 = std::min({m.x + 1, p.x + 1, c.x});
    int x1 = std::max({m.x - 1, p.x - 1, c.x});
    int y0 = std::min({m.y + 1, p.y + 1, c.y});
    int y1 = std::max({m.y - 1, p.y - 1, c.y});
    // Texels off the picture are clear; keeping to it bounds the walk at tiny zooms.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, texture_->width - 1);
    y1 = std::min(y1, texture_->height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (texture_->HitTest(x, y))
                return true;
    return false;
}

// Tries 11 by 11 whole-unit offsets, so a point up to 5 units off in x and in y still counts.
bool Item::HitTestNear(const FPoint& point) const
{
    if (state_ != ItemState::Hidden)
        return false;
    for (int i = -5; i <= 5; ++i)
        for (int j = -5; j <= 5; ++j)
            if (HitTest(point + FPoint(static_cast<float>(i), static_cast<float>(j))))
                return true;
    return false;
}

// A factor above 1 spreads the texels away from the hotspot: unturned and at zoom 1, a texel 10
// columns to the right lands 11 units to the right with factor 1.1.
FPoint Item::TexelToScene(int row, int column, float factor) const
{
    FPoint p(static_cast<float>(column - hotspot_.x), static_cast<float>(row - hotspot_.y));
    p = p.ScaledBy(factor * xZoom_, factor * yZoom_);
    p.Rotate(angle_ * kDegToRad);
    return p + position_;
}

std::vector<FPoint> Item::SampleTexels(float probability) const
{
    std::vector<FPoint> result;
    const int rows = TexelRows();
    const int columns = TexelColumns();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            if (IsOpaqueTexel(i, j) && probability > math::RandFraction())
                result.push_back(TexelToScene(i, j, 1.1f));
    return result;
}

// titleList_ must be set before Crumble, which asks it where the dots should fly. The old keys are
// cleared so that a repeated start does not pile them up.
void Item::StartFoundPulse(EffectText* titleList)
{
    timer_ = 0.0f;
    titleList_ = titleList;
    state_ = ItemState::Found;
    pulse_.Clear();
    const float keys[][2] = {{0.0f, 1.0f},   {0.15f, 1.15f}, {0.3f, 1.0f}, {0.45f, 1.15f},
                             {0.65f, 1.0f}, {0.75f, 1.0f},  {1.0f, 1.0f}};
    for (const auto& key : keys)
        pulse_.AddKey(key[0], key[1]);
    pulse_.CalculateGradient(false);
    Crumble();
}

// Only fades: no dots are made and no title is struck.
void Item::StartDifferenceFade()
{
    state_ = ItemState::DifferenceFound;
    timer_ = 0.0f;
}

// Replaces whatever state the item had, so a decor picture passes from DrawStatic to DrawAnimated.
void Item::StartShadowFade()
{
    state_ = ItemState::ShadowFading;
    timer_ = 0.0f;
}

void Item::Crumble()
{
    FPoint titlePosition;
    if (titleList_)
        titlePosition = titleList_->GetTitlePosition(name_);
    const FPoint target = FPoint(460.0f - 82.0f, 392.0f - 132.0f) + FPoint(-12.0f, 4.0f) + titlePosition;
    // Drawn once per crumble, so all dots of the picture share it.
    const FPoint bulge = math::RandomPointBetween(FPoint(-100.0f, -100.0f), FPoint(0.0f, 100.0f));
    // Reset before the early return below: a picture without opaque texels then leaves no dots but
    // has crumbled_ set, which is what Update needs to strike its title.
    dots_.clear();
    dotOwns_.clear();
    visibleDots_ = 0;
    crumbled_ = true;
    titleStruck_ = false;

    const int rows = TexelRows();
    const int columns = TexelColumns();
    long long opaque = 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            if (IsOpaqueTexel(i, j))
                ++opaque;
    if (opaque == 0)
        return;
    // About a fifth of the opaque texels become dots, and v holds the visible ones to roughly 500:
    // 10000 texels give some 2000 dots and v = 0.25. Up to 2500 texels, v is 1.
    const float v = std::min(1.0f, 500.0f / (0.2f * static_cast<float>(opaque)));
    dots_.reserve(static_cast<std::size_t>(static_cast<float>(opaque) * 0.22f) + 8);
    std::vector<IPoint>& owns = dotOwns_;
    owns.reserve(dots_.capacity());

    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            if (!IsOpaqueTexel(i, j) || !(math::RandFraction() < 0.2f))
                continue;
            int startRow = i;
            int startColumn = j;
            // Looks for an opaque starting texel nearby: a fraction of 0.37 gives 7 - 10 = -3.
            // After ten misses the dot starts from its own texel.
            for (int attempt = 0; attempt < 10; ++attempt) {
                const int c = j + static_cast<int>(math::RandFraction() * 20.0f) - 10;
                const int r = i + static_cast<int>(math::RandFraction() * 20.0f) - 10;
                if (IsOpaqueTexel(r, c)) {
                    startRow = r;
                    startColumn = c;
                    break;
                }
            }
            // An unseen dot joins the list as well, so HasDots counts it until it arrives.
            const bool visible = v > math::RandFraction();
            const FPoint start = TexelToScene(startRow, startColumn, 1.15f);
            const FPoint own = TexelToScene(i, j, 1.15f);
            dots_.emplace_back(visible, own, target, start, bulge);
            if (visible)
                ++visibleDots_;
            owns.push_back(own.ToIPoint());
        }
    }

    // Rows run bottom-up here: the lower right corner has the largest x and
    // the smallest y, and the picture dissolves from there.
    IPoint corner(0, 0);
    // The first dot seeds the corner; otherwise (0, 0) would win wherever all x are negative or
    // all y positive.
    bool first = true;
    for (const IPoint& p : owns) {
        if (first || p.x > corner.x)
            corner.x = p.x;
        if (first || p.y < corner.y)
            corner.y = p.y;
        first = false;
    }
    for (std::size_t k = 0; k < dots_.size(); ++k) {
        const IPoint& p = owns[k];
        // Needs the finished corner, hence a loop of its own. A dot at the corner appears between
        // 0.6 and 1.2, one 100 units away (x and y distances added) between 0.75 and 1.35.
        const float time = (math::RandFraction() * 0.6f - 0.3f) +
                           static_cast<float>(std::abs(p.y - corner.y) + std::abs(p.x - corner.x)) / 100.0f * 0.15f +
                           0.9f;
        dots_[k].SetAppearTime(time);
    }
}

}  // namespace Ho
