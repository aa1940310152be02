/*
 * Shows a plate that fades and grows in, stands for a while, then fades and shrinks out. Init has
 * to run before Start: it picks the textures and text and lays out the frame, and Start uploads
 * what Init picked. Update works on three values: alpha is the fade, shown counts the standing
 * time and hiding turns the fade round. The task is finished when hiding is set and alpha is down
 * to 0, which is also the state of a new plate.
 */
#include "game/field/tasks/GameTaskAchieve.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "foundation/Log.h"
#include "foundation/Matrix.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldSounds.h"
#include "game/field/tasks/TaskDrawing.h"
#include "game/state/AchievementItem.h"
#include "game/state/GameInfo.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr const char* kFrameIds[4] = {"#achievement_no_star_1", "#AchievementsRamkaBronze", "#AchievementsRamkaSilver",
                                      "#AchievementsRamkaGold"};

}  // namespace

// Splits the rectangle and the texture by the same pixel borders. A width of 200 with side borders
// of 35 and 30 gives column edges at 0, 35, 170 and 200. A missing texture or size counts as 1,
// which keeps the divisions defined.
void AchievePlateFrame::Setup(Render::Texture* tex, const IRect& r, int leftBorder, int rightBorder, int topBorder,
                              int bottomBorder)
{
    texture = tex;
    rect = r;
    left = leftBorder;
    top = topBorder;
    right = r.width - rightBorder;
    bottom = r.height - bottomBorder;
    const float w = tex && tex->allocatedWidth > 0 ? static_cast<float>(tex->allocatedWidth) : 1.0f;
    const float h = tex && tex->allocatedHeight > 0 ? static_cast<float>(tex->allocatedHeight) : 1.0f;
    const float su = tex ? tex->uvScaleX : 1.0f;
    const float sv = tex ? tex->uvScaleY : 1.0f;
    inner = FRect(leftBorder / w * su, (w - rightBorder) / w * su, topBorder / h * sv, (h - bottomBorder) / h * sv);
    outer = FRect(0, su, 0, sv);
    ready = tex != nullptr;
}

void AchievePlateFrame::Draw() const
{
    if (!ready || !texture || !Render::device)
        return;
    texture->Bind(0, 0);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0));
    // Corners keep their border size in pixels, while the edges and the middle stretch with the
    // rectangle.
    const int xs[4] = {0, left, right, rect.width};
    const int ys[4] = {0, top, bottom, rect.height};
    const float us[4] = {outer.xStart, inner.xStart, inner.xEnd, outer.xEnd};
    const float vs[4] = {outer.yStart, inner.yStart, inner.yEnd, outer.yEnd};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Render::DrawRectUVxywh(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row], us[col],
                                   us[col + 1], vs[row], vs[row + 1]);
    Render::device->PopMatrix();
}

GameTaskAchieve::GameTaskAchieve(const rapidxml::xml_node<char>& element) : GameTask(element)
{
    standTime = Xml::RapidReadFloat(&element, "t_stand");
    if (const auto* spline = element.first_node("size_spline"))
        for (const auto* key = spline->first_node("key"); key; key = key->next_sibling("key")) {
            sizeSpline.addKey(Xml::RapidReadFloat(key, "size"));
            hasSizeKeys_ = true;
        }
    if (hasSizeKeys_)
        sizeSpline.CalculateGradient(false);
    else
        LogMessage("Task \"" + name + "\": no \"size_spline\" keys, the plate keeps the size 1");
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = Core::resourceManager.GetTexture(kFrameIds[i]);
    // The first frame's size reserves the icon's space, whichever level is shown later.
    if (frames[0])
        iconRect = IRect(0, 0, frames[0]->allocatedWidth, frames[0]->allocatedHeight);
}

float GameTaskAchieve::SplineSize(float t) const { return hasSizeKeys_ ? sizeSpline.getGlobalFrame(t) : 1.0f; }

void GameTaskAchieve::Start()
{
    scale = 0;
    alpha = 0;
    if (iconFrame)
        Core::resourceManager.UploadResource(iconFrameId);
    if (picture)
        Core::resourceManager.UploadResource(pictureId);
    FieldSounds::Play("BonusComplete");
}

// "HideTask" does not cut the fade in short: shown only reaches standTime here, and the next
// Update with alpha above 0.99 pushes it over and starts the hiding.
void GameTaskAchieve::AcceptMessage(const Message& message)
{
    if (message.is("Init"))
        Init(message.getData());
    else if (message.is("HideTask"))
        shown = standTime;
}

void GameTaskAchieve::Init(const std::string& achievement)
{
    struct Copy {
        bool found = false;
        int level = 0;
        int medal = 0;
        std::string type, pictureId, descriptionId;
    };
    Copy copy;
    if (auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance()))
        copy = info->WithActiveProfile([&](PlayerInfo* player) {
            Copy c;
            const AchievementItem* item = player ? player->achievements.Find(achievement) : nullptr;
            if (item) {
                c.found = true;
                c.level = item->GetReachedLevel();
                c.medal = item->GetMedal();
                c.type = item->GetTypeName();
                c.pictureId = item->GetTexts()[0];
                c.descriptionId = item->GetTexts()[3];
            }
            return c;
        });

    // Wipes what an earlier achievement left, since the same task is used again for later ones.
    iconFrame = nullptr;
    picture = nullptr;
    iconFrameId.clear();
    pictureId.clear();
    text.reset();
    frame = AchievePlateFrame();
    shown = 0;
    if (!copy.found) {
        LogMessage("Achievement plate \"" + name + "\": the player has no achievement \"" + achievement + "\"");
        // Makes IsFinished true at once, so the queue can pass over this plate; with no textures
        // set, Start has nothing to upload.
        hiding = true;
        alpha = 0;
        return;
    }

    level = std::clamp(copy.level, 0, 3);
    std::string number = IntToString(copy.medal);
    // Other types append the medal to the text id, so a medal of 2 looks up the description id
    // followed by "2". "Simple" ones use the bare id and the first frame.
    if (copy.type == "Simple") {
        number.clear();
        iconFrameId = kFrameIds[0];
    } else {
        iconFrameId = kFrameIds[level];
    }
    iconFrame = Core::resourceManager.GetTexture(iconFrameId);

    text = Core::resourceManager.GetSharedText(copy.descriptionId + number);
    text->Invalidate();
    text->Rebuild();
    // Replaces the t_stand read from the element.
    standTime = 5;
    pictureId = copy.pictureId;
    picture = pictureId.empty() ? nullptr : Core::resourceManager.GetTexture(pictureId);

    const IPoint size = text->GetSize();
    // The plate is drawn at kPlateScale but its text at full size, so the text's size is divided
    // by 0.8 to reserve enough room. A text 160 wide takes 200 plate units; with an icon 80 wide
    // the frame becomes 80 + 17 + 200 + 16 = 313.
    const float sw = static_cast<float>(size.x) / kPlateScale;
    const float sh = static_cast<float>(size.y) / kPlateScale;
    frameRect = iconRect;
    frameRect.x = 0;
    frameRect.y = 0;
    frameRect.height = std::max(frameRect.height, static_cast<int>(sh));
    frameRect.width += static_cast<int>(17 + sw + 16);
    frameRect.height += 10 + 15;
    frame.Setup(Core::resourceManager.GetTexture("#Tooltip"), frameRect, 35, 30, 25, 28);

    const Core::Application* app = Core::Application::Get();
    const int width = app ? app->GetWidth() : (Render::device ? Render::device->GetTargetWidth() : 800);
    const int height = app ? app->GetHeight() : (Render::device ? Render::device->GetTargetHeight() : 600);
    // Leaves 45 pixels at the right and 19 at the bottom: a frame of 313 by 105 on a screen of 800
    // by 600 lands at 442, 476.
    position = IPoint(width - 45 - frameRect.width, height - 19 - frameRect.height);
}

bool GameTaskAchieve::Update(float dt)
{
    // The standing time counts only once the fade in is practically complete.
    if (alpha > 0.99f)
        shown += dt;
    if (shown > standTime)
        hiding = true;
    if (!hiding && alpha < 1)
        alpha = std::min(alpha + dt, 1.0f);
    if (hiding && alpha > 0) {
        alpha -= dt;
        if (alpha < 0) {
            alpha = 0;
            Close(true);
        }
    }
    // Hiding shrinks along a sine, so at an alpha of 0.5 the plate still has about 0.71 of its
    // size; showing follows the spline instead.
    scale = hiding ? std::sin(alpha * static_cast<float>(M_PI) / 2) : SplineSize(alpha);
    return IsFinished();
}

IRect GameTaskAchieve::ClickRect() const { return IRect(position.x, position.y, frameRect.width, frameRect.height); }

// A visible plate takes any press inside it, edges included, but the press starts the hiding only
// after the standing time has begun to count.
bool GameTaskAchieve::MouseDown(const IPoint& point)
{
    const IRect r = ClickRect();
    if (alpha > 0 && point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height) {
        if (shown > 0)
            hiding = true;
        return true;
    }
    return false;
}

void GameTaskAchieve::Close(bool byItself)
{
    GameTask::Close(byItself);
    frame.ready = false;
    scale = SplineSize(0);
    if (iconFrame && !iconFrameId.empty())
        Core::resourceManager.ReleaseResource(iconFrameId);
    if (picture && !pictureId.empty())
        Core::resourceManager.ReleaseResource(pictureId);
    // Forgetting both textures keeps a second Close from releasing them again.
    iconFrame = nullptr;
    picture = nullptr;
    // A cancelled plate skips its fade and counts as finished at once.
    if (!byItself) {
        hiding = true;
        alpha = 0;
    }
}

void GameTaskAchieve::Draw()
{
    if (alpha <= 0 || !Render::device)
        return;
    const float W = static_cast<float>(frameRect.width);
    const float H = static_cast<float>(frameRect.height);
    Render::PushAlpha(taskdraw::Clamp01(alpha));
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0));
    const math::Vector3 pivot(W / 2 / kPlateScale, H / 2 / kPlateScale, 0);
    Render::device->Translate(pivot);
    Render::device->Scale(scale, scale, 1);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0));

    Render::device->PushMatrix();
    // Shrinks the frame and icon towards their bottom right corner, so that corner keeps its
    // distance from the screen's edges. With a W of 200 the left edge moves from 0 to 40.
    Render::device->Translate(math::Vector3(W, H, 0));
    Render::device->Scale(kPlateScale, kPlateScale, 1);
    Render::device->Translate(math::Vector3(-W, -H, 0));
    frame.Draw();
    Render::device->Translate(
        math::Vector3(17, static_cast<float>((frameRect.height - iconRect.height) / 2), 0));
    if (iconFrame)
        iconFrame->Draw(IPoint(0, 0));
    if (picture)
        picture->Draw(IPoint(0, 0));
    Render::device->PopMatrix();

    if (text) {
        // The text is drawn outside the shrunken matrix to keep its full size, so its place is
        // mapped by hand in the same way: a W of 313 and an icon 80 wide give 313 + (97 - 313) *
        // 0.8 = 140.2.
        const float tx = W + (static_cast<float>(iconRect.width + 17) - W) * kPlateScale;
        const float ty = H + (H / 2 - H) * kPlateScale;
        text->Draw(tx, ty);
    }
    Render::device->PopMatrix();
    Render::PopAlpha();
}
