// The post effects: the field drawn into a screen-sized target A each frame,
// then ripple waves, the long chain's ring and the level completion's
// distortion run over it before the screen shows it.

#include <algorithm>
#include <iterator>
#include <cmath>
#include <utility>

#include "game/field/FieldDecoration.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/FieldShaders.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "particles/effects/EffectsContainer.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"

namespace {

Render::ShaderProgram* TakeShader(const std::string& id)
{
    if (!Core::resourceManager.HasShader(id))
        return nullptr;
    Render::ShaderProgram* shader = Core::resourceManager.GetShader(id);
    return IsShaderBuilt(shader) ? shader : nullptr;
}

int PowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

void SetMatrix(Render::ShaderProgram* shader) { SetShaderMatrix(shader); }

// The style slot of the floor's picture and colour.
constexpr int kFloorStyleSlot = 5;

}  // namespace

Render::RenderTargetHolder* GameField::PostTarget(int index) const
{
    if (index < 0 || index >= kPostTargetCount)
        return nullptr;
    return postHolders[index].get();
}

void GameField::MakePostHolders()
{
    const int width = std::max(Render::device->GetTargetWidth(), 1);
    const int height = std::max(Render::device->GetTargetHeight(), 1);
    for (auto& holder : postHolders)
        if (!holder)
            holder = std::make_unique<Render::RenderTargetHolder>(width, height, true, false);
}

void GameField::InitPostEffects()
{
    MakePostHolders();
    postEffectsAvailable = Render::device->SupportsVertexShader(2, 0) && Render::device->SupportsPixelShader(2, 0);
    GameInfo* info = Info();
    postEffectsOn = postEffectsAvailable && (!info || info->GetGlobalBoolOrDef("ShowPostEffect", true));
    energyHazeOn = false;
    hazeReady = false;
    drawsStraight = false;
    waveShader = hazeShader = ringShader = completionShader = nullptr;
    if (!postEffectsOn)
        return;
    waveShader = TakeShader("PostEffectWaves");
    if (!waveShader) {
        postEffectsAvailable = false;
        postEffectsOn = false;
        ReleasePostEffects();
        return;
    }
    energyHazeOn = true;
    noiseVolume = Core::resourceManager.GetVolumeTexture("#NoiseVolume");
    if (noiseVolume)
        noiseVolume->SetAddressMode(0);
    hazeDistortion = Core::resourceManager.GetTexture("#HazeDistortion");
    if (hazeDistortion)
        hazeDistortion->SetAddressMode(0);
    energyNullMask = Core::resourceManager.GetTexture("#EnergyNullMask");
    hazeShader = TakeShader("EnergyHaze");
    if (!hazeShader)
        energyHazeOn = false;
    ringNormal = Core::resourceManager.GetTexture("#FieldRingNormal");
    ringShader = TakeShader("PostEffectsLongSeqRing");
    if (ringShader)
        completionShader = TakeShader("LCEffect");
}

void GameField::ReleasePostEffects()
{
    for (int i = 0; i < kPostTargetCount; ++i)
        if (Render::RenderTargetHolder* holder = PostTarget(i))
            holder->Release();
    waves.clear();
    hazeReady = false;
    hazeKey.clear();
    hazePictureKept = false;
    hazeDrawnLastFrame = false;
    hazeTimesKnown = false;
    hazeEnergyOnScreen = false;
    drawsStraight = false;
}

void GameField::PresentPostEffects()
{
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    if (!scene)
        return;
    const int alphaTest = Render::device->GetAlphaTestRef();
    Render::device->EnableAlphaBlending(false);
    Render::device->SetAlphaTest(0);
    scene->DrawTransformed(FPoint(0, 0));
    Render::device->EnableAlphaBlending(true);
    Render::device->SetAlphaTest(alphaTest);
}

void GameField::RunPostEffectFrame(float dt)
{
    if (!postEffectsOn)
        return;
    // The waves only change the list the passes read, so they go first.
    UpdateWaves(dt);
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    bool wavesDraw = false;
    if (waveShader)
        for (const FieldWave& wave : waves)
            wavesDraw = wavesDraw || !WaveBand(wave).empty();
    scenePassesRun = wavesDraw || (chain.size() >= 4 && ringShader) ||
                     (completionShader && completionEffects.HasEffects());
    // The haze may leave target A begun with the field's picture in it, or
    // the picture's energy for the screen draw.
    hazeInScene = false;
    hazeEnergyOnScreen = false;
    drawsStraight = false;
    if (energyHazeOn)
        PrepareHazePictures();
    if (!scene)
        return;
    // With no pass to run, target A would only be copied to the screen as it
    // is: the field draws there itself, starting with the haze's opaque copy
    // that covers whatever lay under it. Under a translucent tint or a moved
    // world on the screen the copy of A differs from that, so A is kept then.
    if (!scenePassesRun && energyHazeOn && hazeReady && !mapForBook && screenDrawPlain) {
        drawsStraight = true;
        ++postFrames;
        ++straightFrames;
        return;
    }
    if (!hazeInScene) {
        // The draw starts with an opaque copy of the haze's picture.
        if (energyHazeOn && hazeReady && !mapForBook && CopyCovers(*scene))
            scene->BeginRenderKept();
        else
            scene->BeginRender(Color(0, 0, 0, 255));
    }
    drawingIntoPostTarget = true;
    Draw();
    drawingIntoPostTarget = false;
    hazeInScene = false;
    scene->EndRender();
    ++postFrames;
    RunWavePass();
    RunLongChainRingPass();
    RunCompletionPass();
}

Render::RenderTargetHolder* GameField::HazePicture(int layer) const
{
    return PostTarget(layer == 1 ? kHazeBack : kHazeTarget);
}

void GameField::CopyPicture(Render::RenderTargetHolder& picture)
{
    const int alphaTest = Render::device->GetAlphaTestRef();
    Render::device->EnableAlphaBlending(false);
    Render::device->SetAlphaTest(0);
    picture.DrawTransformed(FPoint(0, 0));
    Render::device->EnableAlphaBlending(true);
    Render::device->SetAlphaTest(alphaTest);
}

bool GameField::CopyCovers(Render::RenderTargetHolder& target)
{
    // Without blending a copy writes what it covers; a zero alpha draws nothing.
    return !target.IsScaled() && (Render::device->GetColorARGB() >> 24) != 0 &&
           Render::device->GetWorldMatrix() == math::Matrix::Identity();
}

bool GameField::HazeInputs(std::vector<unsigned char>& key)
{
    key.clear();
    for (const auto& decoration : decorations)
        if (decoration && decoration->GetZLevel() < 0)
            return false;
    if (features[kTubesPuzzles] && !features[kTubesPuzzles]->DrawsNothing())
        return false;
    const BackgroundScene scene = BackgroundSceneNow();
    if (FieldBackground::KindOf(scene.styleName) == FieldBackground::Water &&
        (!scene.fish.empty() || (scene.effects && scene.effects->HasEffects())))
        return false;
    auto put = [&key](const auto& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        key.insert(key.end(), bytes, bytes + sizeof(value));
    };
    // Where and how the pictures are drawn.
    put(Render::device->GetTargetWidth());
    put(Render::device->GetTargetHeight());
    put(Render::device->NeedsPow2Textures());
    const math::Matrix world = Render::device->GetWorldMatrix();
    put(world.m);
    const Color tint = Render::GetColorStackTop();
    put(tint.r), put(tint.g), put(tint.b), put(tint.a);
    put(Render::GetColorStackDepth());
    // The background.
    key.insert(key.end(), scene.styleName.begin(), scene.styleName.end());
    put(scene.styleName.size());
    for (const Color& c : {scene.color0, scene.color1, StyleColour(kFloorStyleSlot)})
        put(c.r), put(c.g), put(c.b), put(c.a);
    put(scene.picture), put(scene.clouds), put(scene.water);
    put(scene.view.x), put(scene.view.y), put(scene.view.width), put(scene.view.height);
    put(scene.scroll.x), put(scene.scroll.y), put(scene.zoom);
    put(scene.moverOffset.x), put(scene.moverOffset.y), put(scene.time);
    put(scene.zoomPreview), put(scene.zoomPreviewFactor), put(scene.editMode), put(scene.showInEditor);
    put(scene.windowWidth), put(scene.windowHeight);
    // The field's place and look.
    put(mapForBook), put(fieldAlpha), put(levelNumber), put(energyPhase);
    put(styleTextures), put(energyCaustics);
    put(hazeShader), put(hazeDistortion), put(noiseVolume), put(energyNullMask);
    put(Tex("#EnergyPart"));
    put(energyShaderColours);
    for (const Color& c : energyPalette)
        put(c.r), put(c.g), put(c.b), put(c.a);
    // The squares of the draw range and the energy parts.
    const IRect range = GetDrawRange();
    put(range.x), put(range.y), put(range.width), put(range.height);
    ForEachInRange(range, [&](int x, int y) {
        const Square* square = GetSquare(x - 1, y - 1);
        put(square);
        put(square->col), put(square->row), put(square->invisible), put(square->noChip), put(square->earth);
        put(square->HasFeatureLink()), put(square->tubePuzzle);
        put(square->energyCount), put(square->layerFull), put(square->layerFill);
        put(square->quadrantCount), put(square->quadrantFill);
    });
    for (const EnergyPart& part : energyParts.parts) {
        put(part.alive);
        if (!part.alive)
            continue;
        put(part.layer), put(part.value), put(part.subX), put(part.subY), put(part.drawX), put(part.drawY);
    }
    return true;
}

bool GameField::HazeLayerOneDraws() const
{
    if (features[kTubesPuzzles] && !features[kTubesPuzzles]->DrawsNothing())
        return true;
    for (const EnergyPart& part : energyParts.parts)
        if (part.alive && part.layer == 1)
            return true;
    bool any = false;
    ForEachInRange(GetDrawRange(), [&](int x, int y) {
        const Square* square = GetSquare(x - 1, y - 1);
        any = any || (square != &sentinel && square->energyCount[1] != 0);
    });
    return any;
}

void GameField::PrepareHazePictures()
{
    Render::RenderTargetHolder* back = PostTarget(kHazeBack);
    Render::RenderTargetHolder* picture = PostTarget(kHazeTarget);
    if (!back || !picture || !hazeShader)
        return;
    // Unchanged inputs draw the same pictures: the last ones are kept, with
    // the earth counts their floor made for the draw. The clock and the energy
    // phase move every frame in play; then the key cannot match and is not built.
    const bool timesMoved = hazeTimesKnown && (fieldTime != hazeTimes[0] || energyPhase != hazeTimes[1]);
    hazeTimes[0] = fieldTime;
    hazeTimes[1] = energyPhase;
    hazeTimesKnown = true;
    const bool keyed = !timesMoved && HazeInputs(hazeKeyNow);
    const bool unchanged = keyed && !hazeKey.empty() && hazeKeyNow == hazeKey;
    if (unchanged && hazeReady && hazePictureKept && picture->HasContent() && !picture->WasRecreated()) {
        std::copy(std::begin(hazeEarthCounts), std::end(hazeEarthCounts), earthCounts);
        ++hazeKeeps;
        hazeDrawnLastFrame = false;
        return;
    }
    // While the haze changes from frame to frame its last picture would only
    // be copied into target A: it is drawn there itself. Without the mover's
    // alpha, which the draw puts on that copy, the two are the same pixels.
    // A keyed change while the clock stands is drawn the plain way, to be kept.
    // When the field then goes straight to the screen (no pass over target A),
    // the screen draw puts layer 0's energy over the copy itself: a pass over
    // the whole screen, and a wait for the picture, fewer a frame.
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    const bool changing = timesMoved || (!keyed && hazeDrawnLastFrame);
    const bool intoScene = scene && changing && scenePassesRun && !mapForBook;
    const bool ontoScreen = scene && changing && !scenePassesRun && !mapForBook && screenDrawPlain;
    hazeKey.clear();
    Render::RenderDeviceInterface* device = Render::device;
    device->SetMatrixMode(Render::MATRIX_WORLD);
    const IRect range = GetDrawRange();
    auto inField = [&](auto draw) {
        device->PushMatrix();
        ApplyFieldTransform();
        Render::PushAlpha(fieldAlpha);
        draw();
        Render::PopAlpha();
        device->PopMatrix();
    };
    // Layer 1's picture: everything its energy lies over, the glass unlit.
    back->BeginRender(Color(0, 0, 0, 0));
    DrawBackground();
    inField([&] {
        DrawDecorations(-1000000, -1);
        DrawFloor(range);
        // The tubes' substrate without its borders.
        DrawFeature(kTubesPuzzles, FeatureDrawPass::Main);
        DrawFeature(kTubesPuzzles, FeatureDrawPass::GlassBack);
    });
    back->EndRender();
    hazePass = true;
    if (HazeLayerOneDraws()) {
        // Layer 0's picture: layer 1's energy through the haze, then the lit glass.
        if (CopyCovers(*picture))
            picture->BeginRenderKept();
        else
            picture->BeginRender(Color(0, 0, 0, 0));
        CopyPicture(*back);
        inField([&] {
            DrawEnergyLayer(1);
            DrawFeature(kTubesPuzzles, FeatureDrawPass::GlassFront);
        });
        picture->EndRender();
        ++hazeLayerOneDraws;
    } else {
        // Nothing lies over layer 1's picture: it is layer 0's as it stands,
        // and a copy of it would only cost a pass over the screen.
        std::swap(postHolders[kHazeTarget], postHolders[kHazeBack]);
    }
    // The field's picture: layer 0's energy through the haze, drawn into the
    // spare, which then takes the picture's place (or by the screen draw).
    Render::RenderTargetHolder* spare = intoScene ? scene : PostTarget(kHazeBack);
    if (!ontoScreen) {
        if (CopyCovers(*spare))
            spare->BeginRenderKept();
        else
            spare->BeginRender(Color(0, 0, 0, intoScene ? 255 : 0));
        CopyPicture(*PostTarget(kHazeTarget));
        inField([&] { DrawEnergyLayer(0); });
    }
    hazePass = false;
    hazeReady = true;
    ++hazeDraws;
    hazeDrawnLastFrame = true;
    hazePictureKept = !intoScene && !ontoScreen;
    hazeEnergyOnScreen = ontoScreen;
    if (keyed) {
        hazeKey.swap(hazeKeyNow);
        std::copy(std::begin(earthCounts), std::end(earthCounts), hazeEarthCounts);
    }
    if (ontoScreen)
        return;
    if (intoScene) {
        // Target A stays begun for the rest of the field.
        hazeInScene = true;
        return;
    }
    spare->EndRender();
    std::swap(postHolders[kHazeTarget], postHolders[kHazeBack]);
}

void GameField::SwapSceneTargets() { std::swap(postHolders[kTargetA], postHolders[kTargetB]); }

std::vector<IRect> GameField::WaveBand(const FieldWave& wave)
{
    std::vector<IRect> parts;
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    const IRect area = scene->GetRect();
    const IRect texture = scene->GetTextureRect();
    int w = Render::device->GetTargetWidth(), h = Render::device->GetTargetHeight();
    if (Render::device->NeedsPow2Textures()) {
        w = PowerOfTwo(w);
        h = PowerOfTwo(h);
    }
    if (area.width <= 0 || area.height <= 0 || w <= 0 || h <= 0 || zoom <= 0.0f)
        return parts;
    // The program shifts a texel by at most amplitude x exp(-ring^2 / 400) of
    // the picture, ring being the distance from the radius in field pixels.
    const float reach = std::fabs(wave.amplitude) * static_cast<float>(std::max(texture.width, texture.height)) * 1000.0f;
    if (!(reach > 1.0f))
        return parts;
    const float band = std::sqrt(400.0f * std::log(reach)) + 2.0f;
    // A field point p is at (p - scroll) x zoom x texture / transform in the target.
    const float sx = zoom * static_cast<float>(texture.width) / static_cast<float>(w);
    const float sy = zoom * static_cast<float>(texture.height) / static_cast<float>(h);
    const float cx = (wave.x - scroll.x) * sx, cy = (wave.y - scroll.y) * sy;
    const float outer = (std::fabs(wave.radius) + band) * std::max(sx, sy) + 1.0f;
    const float inner = (wave.radius - band) * std::min(sx, sy) / std::sqrt(2.0f) - 1.0f;
    auto clipped = [&](float x0, float y0, float x1, float y1) {
        const int left = std::max(area.x, static_cast<int>(std::floor(std::max(x0, -1e6f))));
        const int top = std::max(area.y, static_cast<int>(std::floor(std::max(y0, -1e6f))));
        const int right = std::min(area.x + area.width, static_cast<int>(std::ceil(std::min(x1, 1e6f))));
        const int bottom = std::min(area.y + area.height, static_cast<int>(std::ceil(std::min(y1, 1e6f))));
        return IRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
    };
    const IRect box = clipped(cx - outer, cy - outer, cx + outer, cy + outer);
    if (box.width <= 0 || box.height <= 0)
        return parts;
    if (!(inner > 0.0f)) {
        parts.push_back(box);
        return parts;
    }
    // The square inside the band, shrunk to whole pixels, is left as it is.
    const int holeLeft = std::max(box.x, static_cast<int>(std::ceil(cx - inner)));
    const int holeTop = std::max(box.y, static_cast<int>(std::ceil(cy - inner)));
    const int holeRight = std::min(box.x + box.width, static_cast<int>(std::floor(cx + inner)));
    const int holeBottom = std::min(box.y + box.height, static_cast<int>(std::floor(cy + inner)));
    if (holeRight <= holeLeft || holeBottom <= holeTop) {
        parts.push_back(box);
        return parts;
    }
    auto add = [&parts](int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0)
            parts.push_back(IRect(x0, y0, x1 - x0, y1 - y0));
    };
    add(box.x, box.y, box.x + box.width, holeTop);
    add(box.x, holeBottom, box.x + box.width, box.y + box.height);
    add(box.x, holeTop, holeLeft, holeBottom);
    add(holeRight, holeTop, box.x + box.width, holeBottom);
    return parts;
}

void GameField::RunWavePass()
{
    if (waves.empty() || !waveShader)
        return;
    int w = Render::device->GetTargetWidth(), h = Render::device->GetTargetHeight();
    if (Render::device->NeedsPow2Textures()) {
        w = PowerOfTwo(w);
        h = PowerOfTwo(h);
    }
    const float transform[4] = {static_cast<float>(w) / zoom, static_cast<float>(h) / zoom, scroll.x, scroll.y};
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    Render::RenderTargetHolder* spare = PostTarget(kTargetB);
    const int alphaTest = Render::device->GetAlphaTestRef();
    for (const FieldWave& wave : waves) {
        // Only the ring's band moves pixels: it goes through the program into
        // B, and back into A, which keeps the rest of its picture.
        const std::vector<IRect> band = WaveBand(wave);
        if (band.empty())
            continue;
        spare->BeginRenderKept();
        SetMatrix(waveShader);
        waveShader->SetVertexConstant("wave", wave.ShaderVector(), 8);
        waveShader->SetPixelConstant("wave", wave.ShaderVector(), 8);
        waveShader->SetVertexConstant("globalTransform", transform, 4);
        waveShader->SetPixelConstant("globalTransform", transform, 4);
        Render::device->BindShader(waveShader);
        Render::device->EnableAlphaBlending(false);
        Render::device->SetAlphaTest(0);
        for (const IRect& part : band)
            scene->DrawAt(part.x, part.y, part.width, part.height);
        Render::device->BindShader(nullptr);
        spare->EndRender();
        scene->BeginRenderKept();
        for (const IRect& part : band)
            spare->DrawAt(part.x, part.y, part.width, part.height);
        Render::device->EnableAlphaBlending(true);
        Render::device->SetAlphaTest(alphaTest);
        scene->EndRender();
        ++wavePassesRun;
    }
}

void GameField::DrawDistortedScene(Render::ShaderProgram* shader)
{
    Render::RenderTargetHolder* spare = PostTarget(kTargetB);
    // A's picture covers the whole of an unscaled B, so its red would never show.
    if (CopyCovers(*spare))
        spare->BeginRenderKept();
    else
        spare->BeginRender(Color(std::string("#FF0000FF")));
    SetMatrix(shader);
    Render::device->BindShader(shader);
    PostTarget(kTargetA)->Bind(0);
    PostTarget(kTargetD)->Bind(1);
    const int alphaTest = Render::device->GetAlphaTestRef();
    Render::device->EnableAlphaBlending(false);
    Render::device->SetAlphaTest(0);
    const IRect rect = PostTarget(kTargetA)->GetRect();
    const IRect texture = PostTarget(kTargetA)->GetTextureRect();
    Render::DrawRectUVRef(rect, FRect(0.0f, static_cast<float>(rect.width) / static_cast<float>(std::max(1, texture.width)),
                                      0.0f, static_cast<float>(rect.height) / static_cast<float>(std::max(1, texture.height))));
    Render::device->EnableAlphaBlending(true);
    Render::device->SetAlphaTest(alphaTest);
    Render::device->BindShader(nullptr);
    Render::device->BindTexture(nullptr, 1, 0);
    spare->EndRender();
    SwapSceneTargets();
}

void GameField::RunLongChainRingPass()
{
    if (chain.size() < 4 || !ringShader)
        return;
    Render::RenderTargetHolder* distortion = PostTarget(kTargetD);
    distortion->BeginRender(Color(128, 128, 255, 255));
    Render::device->PushMatrix();
    if (mapForBook)
        Render::device->Translate(math::Vector3(moverOffset.x, moverOffset.y, 0.0f));
    Render::device->Translate(math::Vector3(0.0f, static_cast<float>(FieldViewRect.y), 0.0f));
    if (zoom != 1.0f)
        Render::device->ScaleUniform(zoom);
    Render::device->Translate(math::Vector3(-scroll.x, -scroll.y, 0.0f));
    const IPoint& last = chain.back();
    const float x = static_cast<float>(last.x * 44), y = static_cast<float>(last.y * 44), t = fieldTime;
    Render::device->Translate(math::Vector3(x + 22.0f, y + 22.0f, 0.0f));
    if (ringNormal)
        ringNormal->Bind(0, 0);
    Render::PushAlpha(static_cast<float>(static_cast<int>(longChainGlow[1] * 64.0f)) / 255.0f);
    for (int k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k);
        Render::device->PushMatrix();
        Render::device->Rotate(math::Vector3(0, 0, 1), std::sin(13.4f * fk) * 720.0f * t);
        Render::device->ScaleUniform(
            ((std::sin(25.0f * t + 173.0f * x + 17.0f * fk) + std::sin(13.0f * t + 53.0f * y - 19.0f * fk)) * 0.02f + 1.0f) *
            longChainGlow[0]);
        Render::DrawFRectUVxywh(-64.0f, -64.0f, 128.0f, 128.0f, FRect(0, 1, 0, 1));
        Render::device->PopMatrix();
    }
    Render::PopAlpha();
    Render::device->PopMatrix();
    distortion->EndRender();
    const float strength[4] = {0.004f, 0, 0, 0};
    ringShader->SetPixelConstant("strength", strength, 4);
    ringShader->SetVertexConstant("strength", strength, 4);
    DrawDistortedScene(ringShader);
    ++ringPassesRun;
}

void GameField::RunCompletionPass()
{
    if (!completionShader || !completionEffects.HasEffects())
        return;
    Render::RenderTargetHolder* distortion = PostTarget(kTargetD);
    distortion->BeginRender(Color(128, 128, 255, 255));
    completionEffects.Draw();
    distortion->EndRender();
    const float strength[4] = {0.004f, 0, 0, 0};
    const float offsetColor[4] = {0.663f, 1.0f, 0.98f, 1.0f};
    completionShader->SetPixelConstant("strength", strength, 4);
    completionShader->SetVertexConstant("strength", strength, 4);
    completionShader->SetPixelConstant("offsetColor", offsetColor, 4);
    completionShader->SetVertexConstant("offsetColor", offsetColor, 4);
    DrawDistortedScene(completionShader);
}

void GameField::DrawBonusMessage(const Message& message)
{
    const int kind = message.getIntegerParam();
    if (kind < 0 || kind > 7)
        return;
    const float kept = fieldTime;
    if (message.getVariables().findName("timer"))
        fieldTime = message.getVariables().getFloat("timer");
    DrawSquareExtern(kind, 0.0f);
    fieldTime = kept;
}
