/*
 * Lays a text out as single letters and animates each on its own timers. Reset builds the letters
 * with their curves, wait and random drop time, Update advances the shared clock and those timers,
 * and Draw samples the curves at them without changing any. Letters of one line share a wait. They
 * must stay in line order, because Draw changes the font only at a line's first letter.
 */
#include "game/book/LoseLifeText.h"

#include <algorithm>

#include "foundation/Vector3.h"
#include "game/book/BookScreenSize.h"
#include "game/book/TitleLetters.h"
#include "gui/TLine.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

using BookLetters::Uniform;

LoseLifeText::LoseLifeText()
{
    const IPoint content = BookContentSize();
    contentWidth_ = content.x;
    position = IPoint(content.x / 2, content.y / 2);
    text = Core::resourceManager.GetSharedText("LoseLifeText");
    Reset();
}

void LoseLifeText::Reset()
{
    clock = 0.0f;
    letters.clear();
    if (!text)
        return;
    int lineY = position.y;
    const std::vector<TLine>& lines = text->GetLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TLine& line = text->GetLine(static_cast<int>(i));
        const std::string font = line.GetStyle().font;
        // Bound before any measuring, since the height and widths below are those of the current
        // font.
        Render::BindFont(font);
        const std::string plain = line.ToString();
        const int lineHeight = Render::GetCurrentFontHeight();
        int x = position.x - Render::GetTextWidth(plain) / 2;
        // Waiting runs at 2.5 * 1.5 = 3.75 units a second, so the first line takes off after about
        // 0.53 s and each further line about 0.05 s later.
        const float waitTime = -2.0f - 0.2f * static_cast<float>(i);
        bool first = true;
        for (const std::string& character : BookLetters::SplitCharacters(plain)) {
            Letter letter;
            const float targetX = static_cast<float>(i == 0 ? x : x + 100);
            const float targetY = static_cast<float>(lineY);
            const float startX = 50.0f + Uniform(0.0f, 1.0f) * static_cast<float>(contentWidth_ - 100);
            const float startY = static_cast<float>(lineY) + 50.0f - Uniform(0.0f, 1.0f) * 100.0f;
            // The target is entered twice, so the last stretch of the path begins and ends at the
            // letter's place.
            letter.xCurve.addKey(startX);
            letter.xCurve.addKey(targetX);
            letter.xCurve.addKey(targetX);
            letter.yCurve.addKey(startY);
            letter.yCurve.addKey(targetY);
            letter.yCurve.addKey(targetY);
            letter.angleCurve.addKey(0.0f);
            letter.angleCurve.addKey(0.0f);
            letter.angleCurve.addKey(Uniform(-30.0f, 30.0f));
            letter.angleCurve.addKey(0.0f);
            letter.angleCurve.addKey(0.0f);
            letter.xCurve.CalculateGradient(false);
            letter.yCurve.CalculateGradient(false);
            letter.angleCurve.CalculateGradient(false);
            letter.text = character;
            letter.time = waitTime;
            letter.speed = 2.5f;
            letter.alpha = 0.0f;
            letter.alphaSpeed = Uniform(1.0f, 2.0f);
            letter.dropStart = Uniform(5.0f, 6.5f);
            letter.width = Render::GetTextWidth(character);
            letter.height = lineHeight;
            letter.firstOfLine = first;
            letter.fontName = font;
            first = false;
            x += letter.width;
            letters.push_back(std::move(letter));
        }
        lineY -= lineHeight;
    }
}

void LoseLifeText::Update(float dt)
{
    clock += 2.0f * dt;
    for (Letter& letter : letters) {
        // The clock gains two units a second, so a dropStart of 5 to 6.5 means 2.5 to 3.25 s. A
        // dropSpeed of 0 marks a drop not yet begun. With dt 0.02 the offset goes -10, -20, -30.8,
        // and past -700 the letter is no longer moved.
        if (clock > letter.dropStart && letter.dropOffset > -700.0f) {
            if (letter.dropSpeed == 0.0f)
                letter.dropSpeed = -500.0f;
            letter.dropOffset += letter.dropSpeed * dt;
            letter.dropSpeed += letter.dropAccel * dt;
            letter.dropAccel -= 100000.0f * dt;
        }
        // The step that crosses zero can overshoot, and the cap at 1 comes only with the next
        // update, so Draw clamps the value too.
        if (letter.time < 0.0f) {
            letter.time += letter.speed * dt * 1.5f;
        } else {
            letter.time += letter.speed * dt;
            if (letter.time > 1.0f) {
                letter.time = 1.0f;
                letter.arrived = true;
            }
        }
        // Alpha stays 0 until time reaches -0.8 and is held to 0.3 while the letter still waits.
        // That stretch lasts about 0.21 s, so an alphaSpeed of 1 gets to about 0.21 and one of 2
        // hits the limit.
        if (letter.time >= 0.0f)
            letter.alpha = std::min(1.0f, letter.alpha + letter.alphaSpeed * dt);
        else if (letter.time >= -0.8f)
            letter.alpha = std::min(0.3f, letter.alpha + letter.alphaSpeed * dt);
    }
}

void LoseLifeText::Draw()
{
    const float px = static_cast<float>(position.x);
    const float py = static_cast<float>(position.y);
    // Scaling happens between a move to the origin and back, so the text grows around position; at
    // clock 5 the factor is 0.85.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(px, py, 0.0f));
    Render::device->ScaleUniform(0.75f + 0.02f * clock);
    Render::device->Translate(math::Vector3(-px, -py, 0.0f));
    for (Letter& letter : letters) {
        if (letter.firstOfLine)
            Render::BindFont(letter.fontName);
        const float t = std::max(0.0f, std::min(letter.time, 1.0f));
        const float x = letter.xCurve.getGlobalFrame(t);
        const float y = letter.yCurve.getGlobalFrame(t) + letter.dropOffset;
        const float angle = letter.angleCurve.getGlobalFrame(t);
        Render::PushAlpha(letter.alpha);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(x, y, 0.0f));
        // The letter turns and scales about its middle, hence the half-size steps before and
        // after. Alpha doubles as the scale, so a letter swells while it fades in.
        Render::device->Translate(math::Vector3(static_cast<float>(letter.width) / 2, 0.0f, 0.0f));
        Render::device->ScaleUniform(letter.alpha);
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        Render::device->Translate(math::Vector3(static_cast<float>(-letter.width) / 2,
                                                static_cast<float>(-letter.height) / 2, 0.0f));
        Render::PrintTextAtPoint(IPoint(0, 0), letter.text, 1.0f, 0, false, true);
        Render::device->PopMatrix();
        Render::PopAlpha();
    }
    Render::device->PopMatrix();
    effects.Draw();
}
