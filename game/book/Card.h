#pragma once
// One book page for one level: a stack of picture layers changed by timed
// stages, the riddle text that sorts itself out stage by stage, and its title.
// The card uploads only the pictures its visible layers need, through its
// resource table. Loaded where the book is built (possibly a loader thread:
// loading lays texts out and makes no GL object); updated and drawn on the
// main thread.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/book/CardInterface.h"
#include "game/book/CardResource.h"

class BackgroundMap;
class CardLayer;
class CardStage;
class CardText;
class EffectText;
class TiXmlElement;

namespace Render {
class RenderTargetHolder;
}

class Card : public CardInterface {
public:
    // The card read from the root element of its file; null gives an empty
    // card (one plain stage, no layers, no text), logged.
    explicit Card(const TiXmlElement* root);
    // Loads the file as an XML document and reads its first element.
    explicit Card(const std::string& fileName);
    // Releases no resource: the book calls ReleaseLayerResources or
    // SyncResources for that.
    ~Card() override;
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // A miss shows an error box, once per id and table.
    CardLayer* FindTextureLayer(const std::string& id) override;
    CardLayer* FindEffectLayer(const std::string& id) override;
    CardLayer* FindMorpherLayer(const std::string& id) override;
    // A level card does not slow down.
    void Freeze(float time) override;
    // A level card has no plain rectangles.
    CardLayer* FindPlainRectangleLayer(const std::string& id) override;

    int GetStageIndex() const { return stageIndex_; }
    int GetStageCount() const { return static_cast<int>(stages_.size()); }
    // False, and nothing done, on the last stage. A Mosaic stage is left
    // unfinished. The text follows 2.5 s after the first of a burst of calls.
    bool NextStage();
    // The card as when stages 0 to n (clamped) have run to their end.
    void SetStage(int n);
    void LastStage();
    bool PrevStage();
    void FirstStage();
    void RestartStage();
    // The index alone, without touching layers or text.
    void SetStageIndex(int index);
    void SkipStage();
    std::string GetCurrentStageFileName() const;
    int GetCurrentStageKind() const;
    int GetFirstMosaicStageIndex() const;
    bool IsCurrentStageDone() const;

    void DrawText(const IPoint& position);
    void TextMouseMove(const IPoint& position);
    bool IsTextIdle() const;
    bool IsTextTimerIdle() const { return !textTimerRunning_; }
    // The text goes to the current stage's level at once, without the sound.
    void StopTextTimer();
    EffectText* GetWordList() const;

    void Update(float dt);
    void Draw(const IPoint& position);
    void HideAllLayers();
    void ShowTurnPageLayer();

    // Mutable morphers draw into the target (their own picture again for null).
    void SetMutableMorphersTarget(Render::RenderTargetHolder* target);
    std::shared_ptr<BackgroundMap> CollectVisibleTextures() const;
    void ReleaseLayerResources();
    // Releases what no active layer needs and uploads what they do, in key order.
    void SyncResources();
    float GetSimpleFadeInTime() const { return simpleFadeInTime_; }
    std::string GetLevelCompleteTextId() const { return levelCompleteTextId_; }

    const CardResources& GetResources() const { return resources_; }
    const std::vector<std::shared_ptr<CardLayer>>& GetLayers() const { return layers_; }
    const std::vector<std::shared_ptr<CardStage>>& GetStages() const { return stages_; }
    int GetTurnPageLayer() const { return turnPageLayer_; }
    CardText& GetText() const { return *text_; }
    float GetTextTimer() const { return textTimer_; }

private:
    using LayerTable = std::map<std::string, CardLayer*>;

    void Load(const TiXmlElement* root, const std::string& fileName);
    CardLayer* Find(const LayerTable& table, std::set<std::string>& reported, const char* what,
                    const std::string& id);
    // Stage indexes past the seven arrangements show the plain text.
    int TextLevel() const;
    void PutWordListAtRest();

    CardResources resources_;
    int turnPageLayer_ = 0;
    std::vector<std::shared_ptr<CardLayer>> layers_;
    LayerTable textures_;
    LayerTable effects_;
    LayerTable morphers_;
    int stageIndex_ = 0;
    std::vector<std::shared_ptr<CardStage>> stages_;
    std::shared_ptr<CardText> text_;
    float simpleFadeInTime_ = 0.0f;
    std::string levelCompleteTextId_;
    bool textTimerRunning_ = false;
    float textTimer_ = 0.0f;
    // Ids already reported missing, per table.
    std::set<std::string> missingTextures_;
    std::set<std::string> missingEffects_;
    std::set<std::string> missingMorphers_;
};
