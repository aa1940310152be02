/*
 * Builds a centred block of title letters and plays each one along its own random curves. AddLine
 * works out every letter's settled offset from the title's position, SetupLetters turns those
 * offsets into curves, and Update then overwrites the offsets with points on the curves. The order
 * therefore matters: all lines first, then SetupLetters once, then updates. The title is finished
 * when its last letter is, and Draw paints the letters twice, first as a shadow.
 */
#include "game/book/ChapterTitle.h"

#include <algorithm>

#include "foundation/Color.h"
#include "foundation/Vector3.h"
#include "game/book/TitleLetters.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace BookMinigame {

using BookLetters::Uniform;

void CompleteChar::Setup()
{
    // The offset must still be the settled one from AddLine; after an Update it is a point on the
    // old curves. Time and finished are not reset here.
    const float x = offset.x;
    const float y = offset.y;
    for (SplinePath<float>* curve : {&alphaCurve, &glowCurve, &scaleCurve, &angleCurve, &offsetX, &offsetY})
        curve->Clear();

    for (float a : {0.0f, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.3f, 0.0f})
        alphaCurve.addKey(a);
    for (float g : {0.0f, 0.0f, 0.0f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f, 0.1f, 0.0f, 0.0f})
        glowCurve.addKey(g);

    scaleCurve.addKey(0.0f);
    scaleCurve.addKey(0.0f);
    for (int i = 0; i < 7; ++i)
        scaleCurve.addKey(Uniform(0.9f, 1.1f));
    scaleCurve.addKey(0.0f);
    scaleCurve.addKey(0.0f);

    angleCurve.addKey(Uniform(-200.0f, 200.0f));
    angleCurve.addKey(Uniform(-200.0f, 200.0f));
    angleCurve.addKey(Uniform(-100.0f, 100.0f));
    for (int i = 0; i < 8; ++i)
        angleCurve.addKey(Uniform(-5.0f, 5.0f));
    angleCurve.addKey(Uniform(-100.0f, 100.0f));
    angleCurve.addKey(Uniform(-200.0f, 200.0f));
    angleCurve.addKey(Uniform(-200.0f, 200.0f));

    // In from S, eight keys at the settled place, out to E.
    const auto path = [](SplinePath<float>& curve, float settled, float range) {
        // Start and end are measured from the title's position, not from the settled place. With
        // settled 50 and s -200 the keys in are -200, -100, 0, then 50; with e 300 the keys out
        // are 150, 250, 300.
        const float s = Uniform(-range, range);
        const float e = Uniform(-range, range);
        curve.addKey(s);
        curve.addKey(s + 0.4f * (settled - s));
        curve.addKey(s + 0.8f * (settled - s));
        for (int i = 0; i < 8; ++i)
            curve.addKey(settled);
        curve.addKey(settled + 0.4f * (e - settled));
        curve.addKey(settled + 0.8f * (e - settled));
        curve.addKey(e);
    };
    path(offsetX, x, 400.0f);
    path(offsetY, y, 300.0f);

    for (SplinePath<float>* curve : {&alphaCurve, &glowCurve, &scaleCurve, &angleCurve, &offsetX, &offsetY})
        curve->CalculateGradient(false);
}

void CompleteChar::Update(float dt)
{
    if (finished)
        return;
    time += dt;
    float u = time / duration;
    // The last frame is still evaluated at exactly 1, so the letter stops on its final keys, with
    // alpha and scale at 0.
    if (u > 1.0f) {
        finished = true;
        u = 1.0f;
    }
    progress = u;
    // A spline can swing past its keys, so scale is kept from going negative, and alpha and glow
    // are held within 0 to 1 below.
    const float s = std::max(0.0f, scaleCurve.getGlobalFrame(u));
    scale = FPoint(s, s);
    alpha = std::clamp(alphaCurve.getGlobalFrame(u), 0.0f, 1.0f);
    offset = FPoint(offsetX.getGlobalFrame(u), offsetY.getGlobalFrame(u));
    angle = angleCurve.getGlobalFrame(u);
    glow = std::clamp(glowCurve.getGlobalFrame(u), 0.0f, 1.0f);
}

}  // namespace BookMinigame

void ChapterTitle::Clear()
{
    letters.clear();
    lineCount = 0;
}

void ChapterTitle::AddLine(const std::string& text, const std::string& font)
{
    // One font is kept for the whole title, so Draw uses that of the last line added.
    fontName = font;
    const int h = Render::GetFontHeight(font);
    const int lineWidth = Render::GetTextWidthInFont(text, font);
    // An empty text still counts as a line and leaves a blank one.
    ++lineCount;
    // Earlier lines rise by half a height and the new one goes below them. With a height of 40 the
    // first line sits at -20; adding a second lifts it to 0 and puts the new one at -40.
    for (auto& letter : letters)
        letter->offset.y += static_cast<float>(h / 2);

    std::string prefix;
    for (const std::string& character : BookLetters::SplitCharacters(text)) {
        auto letter = std::make_unique<BookMinigame::CompleteChar>();
        letter->text = character;
        // Later letters are placed on the whole text before them, dropped ones included.
        const std::string before = prefix;
        prefix += character;
        if (!letter->SetGlyph(font))
            continue;
        // The text before the letter is measured as a whole, then shifted by half the line: 60
        // units of text before it in a line of 200 gives -40.
        letter->size = FPoint(static_cast<float>(Render::GetTextWidthInFont(character, font)), static_cast<float>(h));
        letter->offset = FPoint(static_cast<float>(Render::GetTextWidthInFont(before, font) - lineWidth / 2),
                                static_cast<float>(-(h / 2) * lineCount));
        letter->position = position;
        letter->pivot = FPoint(letter->size.x / 2, letter->size.y / 2);
        letters.push_back(std::move(letter));
    }
}

void ChapterTitle::SetPosition(const IPoint& point)
{
    // Offsets are relative to this point, so the title can be moved while its letters are in
    // flight.
    position = FPoint(static_cast<float>(point.x), static_cast<float>(point.y));
    for (auto& letter : letters)
        letter->position = position;
}

void ChapterTitle::SetupLetters()
{
    for (auto& letter : letters)
        letter->Setup();
}

void ChapterTitle::Update(float dt)
{
    // A title without letters is finished at once. The loop does not stop at the first unfinished
    // letter, because each one has to be advanced.
    finished = true;
    for (auto& letter : letters) {
        letter->Update(dt);
        if (!letter->finished)
            finished = false;
    }
}

void ChapterTitle::Draw()
{
    const auto glowOf = [](const BookMinigame::CompleteChar& letter) { return letter.glow; };
    Render::device->PushMatrix();
    // The shadow is the same letters in half-transparent black, 10 units right and 10 down; it is
    // drawn first so that the title covers it.
    Render::device->Translate(math::Vector3(10.0f, -10.0f, 0.0f));
    Render::BindFontTexture(fontName);
    Render::PushColor(Color(0, 0, 0, 127));
    BookLetters::DrawWithGlow(letters, glowOf);
    Render::PopColor();
    Render::device->PopMatrix();

    Render::BindFont(fontName);
    BookLetters::DrawWithGlow(letters, glowOf);
}
