#pragma once
// The book's closing page: card layers and one stage read from its own file,
// and a title-and-text page whose text shows the player's totals. It can be
// slowed to a stop like a level card cannot. It draws only its layers; the
// book draws its text.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/book/CardInterface.h"
#include "game/book/CardResource.h"

class CardLayer;
class CardStage;
class PseudocardText;
class TiXmlElement;

class Pseudocard : public CardInterface {
public:
    // Reads the file; a missing or broken one gives an empty page, logged.
    explicit Pseudocard(const std::string& fileName);
    ~Pseudocard() override;
    Pseudocard(const Pseudocard&) = delete;
    Pseudocard& operator=(const Pseudocard&) = delete;

    void Load(const TiXmlElement* root);
    // "Squares", "Hours" and "Minutes" into the game's properties, then the
    // text made afresh from them.
    void FillTotals();

    CardLayer* FindTextureLayer(const std::string& id) override;
    CardLayer* FindEffectLayer(const std::string& id) override;
    CardLayer* FindMorpherLayer(const std::string& id) override;
    void Freeze(float time) override;
    CardLayer* FindPlainRectangleLayer(const std::string& id) override;

    // Layers and stage at the slowed pace, the text at the real one.
    void Update(float dt);
    void UpdateText(float dt);
    void Draw(const IPoint& position);
    void Reset();
    // Slows down again from the present pace over the last time given.
    void Restart();
    bool IsTextShown() const;
    void UploadLayers();
    void ReleaseLayers();

    CardStage* GetStage() const { return stage_.get(); }
    PseudocardText* GetText() const { return text_.get(); }
    const std::vector<std::shared_ptr<CardLayer>>& GetLayers() const { return layers_; }
    float GetTimeScale() const { return timeScale_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    using LayerTable = std::map<std::string, CardLayer*>;
    CardLayer* Find(const LayerTable& table, const char* what, const std::string& id, bool logMissing);

    std::string fileName_;
    std::string textId_;
    std::string titleId_;
    CardResources resources_;
    std::vector<std::shared_ptr<CardLayer>> layers_;
    LayerTable textures_;
    LayerTable effects_;
    LayerTable morphers_;
    LayerTable rectangles_;
    std::shared_ptr<CardStage> stage_;
    bool slowing_ = false;
    float slowDuration_ = 0.0f;
    float timeScale_ = 1.0f;
    std::shared_ptr<PseudocardText> text_;
};
