/*
 * Draws one achievement plate from values copied out of the active profile. Refresh takes the copy
 * through WithActiveProfile and recolours the caption; Draw then works from that copy and reads
 * only the two feature flags live from the game state. The look and the plate counter are shared
 * by all plates in this file's globals. Construction does not use the look, so plates may be built
 * before LoadSettings, but it has to run before drawing for the textures and positions to apply.
 */
#include "game/state/screens/AchievementsBlock.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/state/GameInfo.h"
#include "game/state/screens/PieSector.h"
#include "gui/TText.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

AchievementsBlock::Settings g_settings;
int g_plateCount = 0;

const Color kNotReached(170, 170, 170, 160);
const Color kReached(255, 255, 255, 255);
const IPoint kLinePoint(92, 3);

// An empty id gives null, which DrawTexture skips, so an optional picture can simply be left out.
Render::Texture* TextureById(const std::string& id)
{
    return id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
}

IPoint ChildPoint(const TiXmlElement& element, const char* child)
{
    const TiXmlElement* found = element.FirstChildElement(child);
    return found ? IPoint(Xml::ReadInt(found, "x"), Xml::ReadInt(found, "y")) : IPoint();
}

int ChildValue(const TiXmlElement& element, const char* child)
{
    const TiXmlElement* found = element.FirstChildElement(child);
    return found ? Xml::ReadInt(found, "value") : 0;
}

void DrawTexture(Render::Texture* texture, const IPoint& at)
{
    if (texture)
        texture->Draw(at);
}

// What a refresh copies from the achievement, under the game state's lock.
struct ItemCopy {
    bool found = false;
    int medal = 0;
    bool simple = false;
    bool showProgress = false;
    int counter = 0;
    int threshold = 0;
    std::string picture;
    std::string captionPrefix;
};

// Returns plain values, so that no pointer into the profile outlives the callback. Without a
// GameInfo, an active player or an item of that name, the copy comes back with found still false.
ItemCopy CopyActiveItem(const std::string& name, int requiredLevel)
{
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    if (!info)
        return ItemCopy();
    return info->WithActiveProfile([&](PlayerInfo* player) {
        ItemCopy copy;
        const AchievementItem* item = player ? player->achievements.Find(name) : nullptr;
        if (!item)
            return copy;
        copy.found = true;
        copy.medal = item->GetMedal();
        copy.simple = item->GetTypeName() == "Simple";
        copy.showProgress = item->IsShowProgress();
        copy.counter = item->GetCounter();
        copy.threshold = item->GetThreshold(requiredLevel);
        copy.picture = item->GetTexts()[0];
        copy.captionPrefix = item->GetTexts()[2];
        return copy;
    });
}

}  // namespace

AchievementsBlock::AchievementsBlock(const TiXmlElement& element)
    : requiredLevel_(Xml::ReadIntOr(&element, "progress", 1)),
      number_(g_plateCount++),
      name_(Xml::ReadString(&element, "name"))
{
    if (requiredLevel_ < 0) {
        // The level indexes the frames once it is reached.
        LogError("The achievement plate \"" + name_ + "\" has the progress " + IntToString(requiredLevel_)
                 + "; 0 is used");
        requiredLevel_ = 0;
    }
    Refresh();
}

AchievementsBlock::~AchievementsBlock() = default;

void AchievementsBlock::Refresh()
{
    const ItemCopy item = CopyActiveItem(name_, requiredLevel_);
    found_ = item.found;
    // The older values stay in place, but Draw checks found_ first and shows none of them.
    if (!found_)
        return;
    medal_ = item.medal;
    simple_ = item.simple;
    showProgress_ = item.showProgress;
    // Looked up until a texture is found, then kept for the plate's life.
    if (!icon_)
        icon_ = TextureById(item.picture);
    // Stays 0 for a reached level or a threshold of 0, which also avoids the division by zero. A
    // counter of 30 with a threshold of 120 gives 0.25.
    fraction_ = 0.0f;
    if (showProgress_ && medal_ < requiredLevel_ && item.threshold > 0)
        fraction_ = static_cast<float>(item.counter) / static_cast<float>(item.threshold);

    // The text-table entry itself: its colour stays with the entry.
    caption_ = Core::resourceManager.GetSharedText(item.captionPrefix + IntToString(requiredLevel_ - 1));
    const TStyle old = caption_->GetStyle();
    // Starts from the current style so that only the colour differs.
    TStyle recoloured = old;
    recoloured.color = medal_ < requiredLevel_ ? kNotReached : kReached;
    caption_->ReplaceStyle(old, recoloured);
    caption_->Invalidate();
    caption_->Rebuild();
}

void AchievementsBlock::Draw()
{
    if (!found_)
        return;
    // Both flags stay false without a GameInfo, which hides the "Korvane" and "Egg" plates.
    bool crossPromotion = false;
    bool challenges = false;
    if (auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance())) {
        crossPromotion = info->IsCrossPromotion();
        challenges = info->IsChallenges();
    }
    if ((name_ == "Korvane" && !crossPromotion) || (name_ == "Egg" && !challenges))
        return;
    // "Korvane" takes the place of the hidden "Egg" plate before it.
    const int shift = name_ == "Korvane" && !challenges ? 1 : 0;

    const Settings& settings = g_settings;
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // Higher numbers lie at smaller y: with an origin y of 500 and a height of 100, plate 2 is
    // drawn at 300. Everything up to PopMatrix uses coordinates relative to the plate.
    device.Translate(math::Vector3(static_cast<float>(settings.origin.x),
                                   static_cast<float>(settings.origin.y - (number_ - shift) * settings.plateHeight),
                                   0.0f));
    DrawTexture(settings.line, kLinePoint);
    if (medal_ >= requiredLevel_) {
        // Levels above 3 share the last frame, which keeps the index inside the array of four.
        DrawTexture(settings.frames[simple_ ? 0 : std::min(requiredLevel_, 3)], IPoint());
        DrawTexture(icon_, settings.iconPoint);
    } else if (showProgress_) {
        // The counter may have passed the threshold, so the share is limited before it becomes an
        // angle and a percentage.
        float fraction = std::clamp(fraction_, 0.0f, 1.0f);
        // Truncated, so 100% appears only for a full share: 0.999 prints 99%.
        const int percent = static_cast<int>(fraction * 100.0f);
        // Keeps the picture in step with the text: a share of 0.005 prints 0% and so draws an
        // empty sector.
        if (percent == 0)
            fraction = 0.0f;
        DrawTexture(settings.circle, IPoint());
        if (settings.fill)
            DrawPieSector(*settings.fill, 90.0f - fraction * 360.0f, 90.0f);
        if (settings.circle) {
            Render::BindFont("TextInGamePanel");
            Render::PrintText(static_cast<float>(settings.circle->width / 2),
                              static_cast<float>(settings.circle->height / 2), IntToString(percent) + "%", 1.0f, 2,
                              true);
        }
    } else {
        DrawTexture(settings.question, IPoint());
    }
    if (caption_)
        caption_->Draw(static_cast<float>(settings.captionPoint.x), static_cast<float>(settings.captionPoint.y));
    // The mode is selected again so that the pop matches the push above, whatever mode the drawing
    // in between left set.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

void AchievementsBlock::LoadSettings(const TiXmlElement& element)
{
    // Filled from defaults and assigned whole at the end, so elements absent from this load do not
    // keep values from an earlier one.
    Settings settings;
    settings.frames[0] = TextureById("#achievement_no_star_1");
    if (const TiXmlElement* frame = element.FirstChildElement("Ramka")) {
        settings.frames[1] = TextureById(Xml::ReadString(frame, "bronze"));
        settings.frames[2] = TextureById(Xml::ReadString(frame, "silver"));
        settings.frames[3] = TextureById(Xml::ReadString(frame, "gold"));
    }
    // The same "Ramka" element supplies both the frame ids and, in its x and y, the origin of
    // plate 0.
    settings.origin = ChildPoint(element, "Ramka");
    settings.iconPoint = ChildPoint(element, "Achievement");
    settings.captionPoint = ChildPoint(element, "TextCapital");
    settings.plateHeight = ChildValue(element, "Height");
    settings.visiblePlates = ChildValue(element, "numVisibleBlocks");
    settings.circle = TextureById("#Achievements_circle");
    settings.fill = TextureById("#Achievements_fill_circle");
    settings.question = TextureById("#Achievements_Question");
    settings.line = TextureById("#achievement_line");
    g_settings = settings;
}

const AchievementsBlock::Settings& AchievementsBlock::GetSettings() { return g_settings; }

int AchievementsBlock::GetPlateCount() { return g_plateCount; }
