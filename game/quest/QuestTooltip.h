#pragma once
// The quest screen's small fading tooltip, used by its slots and its
// regions: a text over a stretched "TooltipMask", faded in and out at 8 per
// second. Main thread only.

#include <memory>
#include <string>

#include "foundation/IPoint.h"

class TText;

namespace Render {
class Texture;
}

class QuestTooltip {
public:
    // Fetches "TooltipMask"; starts hidden with alpha 0.
    explicit QuestTooltip(bool centred);

    // Shows at the point; true when the text store has the id, else the old
    // text stays (and still fades in).
    bool Show(int x, int y, const std::string& textId);
    void Hide() { shown = false; }
    bool IsShown() const { return shown; }
    void Update(float dt);
    void Draw();

    float GetAlpha() const { return alpha; }
    const IPoint& GetPosition() const { return position; }

    static bool HasText(const std::string& textId);

private:
    // The store's own text, kept alive across ClearTexts; its id tells
    // whether the store still holds it.
    std::shared_ptr<TText> text;
    std::string textId;
    bool shown = false;
    IPoint position{0, 0};
    float alpha = 0.0f;
    Render::Texture* maskTexture = nullptr;
    bool centred;
};
