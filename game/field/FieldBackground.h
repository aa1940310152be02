#pragma once
// The picture behind the board, by the style's name: a plain tiled picture,
// two drifting cloud layers over the style's gradient (the Air and Fire faerie
// styles), or cross-fading water frames over the gradient with the swimming
// fish sorted by depth (the Water faerie styles).

#include <array>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IRect.h"

class EffectsContainer;
class SwimmingFish;

namespace Render {
class Texture;
}

struct BackgroundUV {
    float uStart = 0.0f;
    float uEnd = 0.0f;
    float vStart = 0.0f;
    float vEnd = 0.0f;
};

// What one background draw reads of the field and its style.
struct BackgroundScene {
    std::string styleName;
    Color color1;  // the gradient's upper edge
    Color color0;  // its lower edge
    Render::Texture* picture = nullptr;  // "Fon_" + style
    Render::Texture* clouds = nullptr;   // "Fon2_" + style
    std::array<Render::Texture*, 32> water{};
    IRect view;  // FieldViewRect
    FPoint scroll;
    float zoom = 1.0f;
    FPoint moverOffset;
    float time = 0.0f;  // the field's time
    bool zoomPreview = false;
    float zoomPreviewFactor = 1.0f;
    bool editMode = false;
    bool showInEditor = false;
    int windowWidth = 800;
    int windowHeight = 600;
    std::vector<SwimmingFish*> fish;
    EffectsContainer* effects = nullptr;
};

namespace FieldBackground {

enum Kind { Plain, Clouds, Water };

// The kind of a style name; water styles also give their frame speed k and parallax a.
Kind KindOf(const std::string& styleName, float* frameSpeed = nullptr, float* parallax = nullptr);

// The view's texture coordinates for a picture repeating every b x c pixels at parallax a.
BackgroundUV GetBackgroundUV(const BackgroundScene& scene, float a, float b, float c);
// The plain style's coordinates, widened by the zoom preview.
BackgroundUV PlainUV(const BackgroundScene& scene);
// The two water frames and the second one's alpha at that time.
void WaterFrames(float time, float frameSpeed, int& first, int& second, float& alpha);
// The fish in drawing order, deepest first; -1 marks where the effects go
// (right after fish number count / 2).
std::vector<int> WaterDrawOrder(const std::vector<float>& depths);

void DrawStyleGradient(const BackgroundScene& scene, float alpha);
// Nothing in the editor unless its show switch is set.
void Draw(const BackgroundScene& scene);

}  // namespace FieldBackground
