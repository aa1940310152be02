/*
 * Builds the level's title as separate letters, each with its own animators, and runs it through
 * opening, holding and closing. Build fetches the line texts, lays out the letters with AddLine
 * and starts the animators; Update then drives everything and Draw only reads the result. Once all
 * letters have appeared, Update sends "StartMatch3" and starts a short hold, after which the panel
 * closes and the letters fade. The title is finished when the last letter has faded.
 */
#include "game/book/LevelStartTitle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "game/book/BookScreenSize.h"
#include "game/book/LevelGroup.h"
#include "game/book/TitleLetters.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

void StartLevelChar::Update(float dt)
{
    appearAnimator.Update(dt);
    glowAnimator.Update(dt);
    float s = 1.0f;
    if (appearAnimator.state == CustomAnimator::kRunning) {
        const float h = appearAnimator.GetValue();
        alpha = h;
        // The letter shrinks into place as it appears: a value of 0.25 gives 1 + 0.75 / 1.5 = 1.5,
        // and 1 gives normal size.
        s = 1.0f + (1.0f - h) / 1.5f;
    } else if (appearAnimator.state == CustomAnimator::kFinished) {
        alpha = 1.0f;
    } else {
        alpha = 0.0f;
    }
    scale = FPoint(s, s);
    if (glowAnimator.state == CustomAnimator::kRunning)
        glow = glowAnimator.GetValue();
    else if (glowAnimator.state == CustomAnimator::kFinished)
        glow = 0.0f;
    // Comes last so that it overrides the alpha set above. With 0.48 of 0.75 seconds gone, alpha
    // is sqrt(1 - 0.64) = 0.6, so the fade is slow at first and quick at the end.
    if (flying) {
        flyElapsed = std::min(flyElapsed + dt, flyDuration);
        alpha = std::sqrt(1.0f - std::max(0.0f, flyElapsed / flyDuration));
    }
}

FPoint LevelStartTitle::Anchor(const IPoint& windowSize, const IPoint& layerOffset)
{
    // A window of 1024 x 768 with a layer offset of (112, 84) gives (400, 335).
    return FPoint(static_cast<float>(windowSize.x) / 2 - static_cast<float>(layerOffset.x),
                  static_cast<float>(windowSize.y) / 2 + 35.0f - static_cast<float>(layerOffset.y));
}

std::vector<std::string> LevelStartTitle::LineTexts() const
{
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    if (info && info->IsExtras()) {
        // The book names the Extras level; without it the title stays empty.
        GUI::Widget* book = nullptr;
        if (Core::gui.IsLayerLoaded("BookLayer"))
            if (Layer* layer = Core::gui.getLayer("BookLayer"))
                book = layer->getWidget("BookWidget");
        if (!book) {
            Log::Instance().Write("LevelStartTitle: no \"BookWidget\" in \"BookLayer\" for the Extras level's name");
            return {};
        }
        const std::string name = book->QueryState(Message("GetExtrasLevelName")).getData();
        if (name.empty())
            return {};
        return {name};
    }
    const int group = GetLevelGroupIndex();
    const int level = info ? info->GetLevel() : 0;
    const auto text = [](const std::string& id) { return Core::resourceManager.GetText(id).ToString(); };
    // Four groups share one element name: group 6 gives "ElementName1" and "LevelName6". Levels
    // count from 0, so the number shown is one higher.
    return {text("ElementName" + IntToString(group / 4)) + " - " + text("LevelName" + IntToString(group)),
            text("Level") + " " + IntToString(level + 1)};
}

void LevelStartTitle::Build()
{
    letters.clear();
    lineCount = 0;
    panel = Core::resourceManager.GetTexture("#StartTextSpot");
    // Must be set before AddLine, which copies it into each letter.
    position = Anchor(BookContentSize(), GetLayerOffset());

    int widest = 0;
    for (const std::string& line : LineTexts()) {
        AddLine(line, "BookLevelName");
        widest = std::max(widest, Render::GetTextWidthInFont(line, "BookLevelName"));
    }

    // A fresh timer is idle again, which lets Update send the message once for this build.
    holdTimer = LinearAnimator();
    for (auto& letter : letters) {
        letter->appearAnimator.Start(letter->appearAnimator.from, letter->appearAnimator.to);
        letter->glowAnimator.Start(letter->glowAnimator.from, letter->glowAnimator.to);
    }
    panelAnimator = HillAnimator();
    panelAnimator.Start(0.0f, 1.0f);
    // The panel grows with the widest line: 300 wide gives 1.5, and a title without lines gives 0.
    panelScale = static_cast<float>(widest) / 200.0f;
    finished = false;
}

void LevelStartTitle::AddLine(const std::string& text, const std::string& font)
{
    fontName = font;
    const int lineWidth = Render::GetTextWidthInFont(text, font);
    const std::vector<std::string> characters = BookLetters::SplitCharacters(text);
    const int n = static_cast<int>(characters.size());
    ++lineCount;
    const float middle = static_cast<float>(n - 1) * 0.5f;
    // Earlier lines move by +22 and the new one starts at -22 times the line count, so lines stay
    // 44 apart around the anchor. One line sits at -22; with two, the first moves to 0 and the
    // second takes -44.
    for (auto& letter : letters)
        letter->offset.y += 22.0f;

    std::string prefix;
    for (int i = 0; i < n; ++i) {
        auto letter = std::make_unique<StartLevelChar>();
        letter->text = characters[i];
        const std::string before = prefix;
        prefix += characters[i];
        // A character without a glyph makes no letter, but it is already in the prefix, so the
        // letters after it keep their places.
        if (!letter->SetGlyph(font))
            continue;
        letter->size = FPoint(static_cast<float>(Render::GetTextWidthInFont(characters[i], font)), 45.0f);
        // The delay grows by 0.1 per place from the middle: in a line of five, the third letter
        // starts at once and the outer two after 0.2.
        const float delay = std::fabs(middle - static_cast<float>(i)) * 0.1f;
        letter->appearAnimator.Reset(0.0f, 0.4f);
        letter->appearAnimator.delay = delay;
        letter->glowAnimator.Reset(0.0f, 0.6f);
        letter->glowAnimator.delay = delay;
        // The width of the text before the letter, less half the line's width, centres the line on
        // the anchor.
        letter->offset = FPoint(static_cast<float>(Render::GetTextWidthInFont(before, font) - lineWidth / 2),
                                -22.0f * static_cast<float>(lineCount));
        letter->alpha = 0.0f;
        letter->position = position;
        letter->pivot = FPoint(letter->size.x / 2, letter->size.y / 2);
        letters.push_back(std::move(letter));
    }
}

void LevelStartTitle::Update(float dt)
{
    // The panel closes at twice the speed at which it opens.
    const bool closing = panelAnimator.reverse && panelAnimator.state == CustomAnimator::kRunning;
    panelAnimator.Update(closing ? 2 * dt : dt);
    holdTimer.Update(dt);

    // With no letters both flags stay true, so an empty title still sends "StartMatch3" and
    // finishes on its first update.
    bool allShown = true;
    bool allGone = true;
    for (auto& letter : letters) {
        letter->Update(dt);
        if (letter->appearAnimator.state != CustomAnimator::kFinished ||
            letter->glowAnimator.state != CustomAnimator::kFinished)
            allShown = false;
        // Exact comparison works because the letter's Update caps the elapsed time at the duration
        // itself.
        if (letter->flyElapsed != letter->flyDuration)
            allGone = false;
    }
    if (allShown) {
        // The timer's state serves as the step counter: idle sends the message and starts the
        // hold, finished starts the closing. Both branches run once per build.
        if (holdTimer.state == CustomAnimator::kIdle) {
            holdTimer.Start(0.0f, 0.01f);
            Core::messageManager.putMessage(Message("StartMatch3"));
        } else if (holdTimer.state == CustomAnimator::kFinished) {
            panelAnimator.Start(1.0f, 0.0f);
            for (auto& letter : letters)
                letter->flying = true;
            holdTimer.state = 1;  // handled: the panel closes once
        }
    }
    finished = allGone;
}

void LevelStartTitle::Draw()
{
    // First pass: the letters' shadow, offset by (10, -10) and drawn before the panel so that it
    // lies underneath.
    Render::BindFontTexture(fontName);
    Render::PushColor(Color(0, 0, 0, 91));
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(10.0f, -10.0f, 0.0f));
    for (auto& letter : letters)
        letter->Draw();
    Render::device->PopMatrix();
    Render::PopColor();

    if (panel) {
        const bool closing = panelAnimator.reverse;
        const float progress = panelAnimator.GetProgress();
        // Runs from 0 to 1 while opening and back to 0 while closing, and serves as the panel's
        // alpha.
        const float p = closing ? 1.0f - progress : progress;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
        // Opening scales from 1 to panelScale, so a panelScale of 1.5 gives 1.25 halfway; closing
        // keeps the full scale and only fades.
        Render::device->ScaleUniform(closing ? panelScale : 1.0f + (panelScale - 1.0f) * p);
        Render::PushAlpha(p);
        const IRect rect = panel->GetRect();
        panel->Draw(IPoint(-rect.width / 2, -rect.height / 2 + 16));
        Render::PopAlpha();
        Render::device->PopMatrix();
    }

    // The letters themselves come last, on top of the panel, each with its current glow.
    Render::BindFont(fontName);
    BookLetters::DrawWithGlow(letters, [](const StartLevelChar& letter) { return letter.glow; });
}
