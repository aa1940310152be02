#pragma once
// The goal of a match-3 level: an altar of the level's element over a small
// rectangle of squares. Energy on any of them wins; the first receiver's
// timer is the level's time limit.

#include <string>

#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldReceiver.h"
#include "game/field/features/EffectInstance.h"

namespace Render {
class Texture;
}

class EnergyReceiver : public FieldReceiver {
public:
    // The size limit of `cells`.
    static constexpr int kMaxSide = 5;

    EnergyReceiver();
    ~EnergyReceiver() override;

    void LoadFromXml(const rapidxml::xml_node<char>& node) override;
    void SaveToXml(TiXmlElement& parent) const override;
    // One record: 136 bytes with an empty name; `initTime` is not kept.
    void SaveState(FieldStateWriter& out) const override;
    // A damaged record changes nothing and answers false.
    bool LoadState(FieldStateReader& in) override;
    void SetupGeometry() override;
    void LoadAltarSprites() override;
    void StartAppearEffect() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawEditorOverlay(bool selected, int index) override;

    void ClearAltarEffects();
    void ClearAppearEffect();
    void UpdateEffects(float dt);
    // The symbol frame the drawing shows now (0 .. 39) and its cell in the sheet.
    int SymbolFrame() const;
    static FRect GetSymbolUV(int frame, int element);
    IPoint GetCenter() const;
    static std::string GetElementName(int element);

    Render::Texture* receiverTexture = nullptr;
    Render::Texture* symbolsTexture = nullptr;
    Render::Texture* waterTexture = nullptr;
    Render::Texture* waterTopTexture = nullptr;
    Render::Texture* airTextures[3] = {};
    IPoint waterOffset{-91, -79};
    IPoint waterTopOffset{-94, -93};
    IPoint airOffset{-94, -94};
    float elapsed = 0;
    std::string name;
    FRect uvRect;
    IRect drawRect{-88, -88, 176, 176};
    bool reservedFlag = false;
    float reservedValue = 0;
    EffectInstance appearEffect;
    EffectInstance altarEffect;
    EffectInstance waterTopEffect;
    EffectInstance airBackEffect;
    EffectInstance airTop2Effect;
    EffectInstance airTopEffect;
};
