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
    // The haze may leave target A begun with the field's picture in it.
    hazeInScene = false;
    if (energyHazeOn)
        PrepareHazePictures();
    if (!scene)
        return;
    if (!hazeInScene)
        scene->BeginRender(Color(0, 0, 0, 255));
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
    // the earth counts their floor made for the draw.
    const bool keyed = HazeInputs(hazeKeyNow);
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
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    const bool intoScene = scene && hazeDrawnLastFrame && !unchanged && !mapForBook;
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
    // spare, which then takes the picture's place.
    Render::RenderTargetHolder* spare = intoScene ? scene : PostTarget(kHazeBack);
    spare->BeginRender(Color(0, 0, 0, intoScene ? 255 : 0));
    CopyPicture(*PostTarget(kHazeTarget));
    inField([&] { DrawEnergyLayer(0); });
    hazePass = false;
    hazeReady = true;
    ++hazeDraws;
    hazeDrawnLastFrame = true;
    hazePictureKept = !intoScene;
    if (keyed) {
        hazeKey.swap(hazeKeyNow);
        std::copy(std::begin(earthCounts), std::end(earthCounts), hazeEarthCounts);
    }
    if (intoScene) {
        // Target A stays begun for the rest of the field.
        hazeInScene = true;
        return;
    }
    spare->EndRender();
    std::swap(postHolders[kHazeTarget], postHolders[kHazeBack]);
}

void GameField::DrawSceneThrough(Render::ShaderProgram* shader)
{
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    Render::device->BindShader(shader);
    const int alphaTest = Render::device->GetAlphaTestRef();
    Render::device->EnableAlphaBlending(false);
    Render::device->SetAlphaTest(0);
    scene->DrawTransformed(FPoint(0, 0));
    Render::device->EnableAlphaBlending(true);
    Render::device->SetAlphaTest(alphaTest);
    Render::device->BindShader(nullptr);
}

void GameField::SwapSceneTargets() { std::swap(postHolders[kTargetA], postHolders[kTargetB]); }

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
    for (const FieldWave& wave : waves) {
        Render::RenderTargetHolder* spare = PostTarget(kTargetB);
        spare->BeginRender(Color(0, 0, 0, 0));
        SetMatrix(waveShader);
        waveShader->SetVertexConstant("wave", wave.ShaderVector(), 8);
        waveShader->SetPixelConstant("wave", wave.ShaderVector(), 8);
        waveShader->SetVertexConstant("globalTransform", transform, 4);
        waveShader->SetPixelConstant("globalTransform", transform, 4);
        DrawSceneThrough(waveShader);
        spare->EndRender();
        SwapSceneTargets();
        ++wavePassesRun;
    }
}

void GameField::DrawDistortedScene(Render::ShaderProgram* shader)
{
    Render::RenderTargetHolder* spare = PostTarget(kTargetB);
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
