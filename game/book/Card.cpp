/*
 * Builds a card from its XML element and runs it as a row of stages played over a shared stack of
 * layers, with a text that grows along with the stages. Loading makes the layers first and the
 * stages after them, since stages are handed the card and can look layers up by id. NextStage
 * plays the next stage and lets the text follow after a delay counted in Update, while SetStage
 * jumps by resetting the layers and finishing the stages up to the wanted one. The layers share
 * one resource table, which SyncResources brings in line with what they currently need.
 */
#include "game/book/Card.h"

#include <algorithm>

#include "app/SoundOutput.h"
#include "foundation/Log.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/book/BackgroundMap.h"
#include "game/book/CardLayer.h"
#include "game/book/CardLayerMorpher.h"
#include "game/book/CardStage.h"
#include "game/book/CardText.h"
#include "game/book/TrackVolumeController.h"
#include "game/decorations/Morpher.h"
#include "gui/ControllerManager.h"
#include "gui/TText.h"
#include "particles/EffectLibrary.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

const char* const kAddNewTextSample = "AddNewText";

std::string CardName(const std::string& fileName) { return fileName.empty() ? std::string("(unnamed)") : fileName; }

// The plain text of a text-table entry; a missing attribute gives "".
std::string TableText(const TiXmlElement* root, const char* attribute, const std::string& fileName)
{
    if (!root || !Xml::HasAttr(root, attribute)) {
        if (root)
            LogError(std::string("Card file ") + CardName(fileName) + " has no \"" + attribute + "\"");
        return std::string();
    }
    return Core::resourceManager.GetSharedText(Xml::ReadString(root, attribute))->ToString();
}

}  // namespace

// Takes the file name from the owning document, if there is one, for use in error messages.
Card::Card(const TiXmlElement* root)
{
    std::string fileName;
    if (root && root->GetDocument() && root->GetDocument()->Value())
        fileName = root->GetDocument()->Value();
    Load(root, fileName);
}

Card::Card(const std::string& fileName)
{
    // The document owns the element tree, so it has to outlive the Load call. A file that cannot
    // be read passes a null root, which still gives a usable card with one plain stage.
    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFile(fileName.c_str()) ? document.RootElement() : nullptr;
    Load(root, fileName);
}

Card::~Card() = default;

void Card::Load(const TiXmlElement* root, const std::string& fileName)
{
    resources_.clear();
    layers_.clear();
    textures_.clear();
    effects_.clear();
    morphers_.clear();
    turnPageLayer_ = 0;
    if (!root)
        LogError("Card file " + CardName(fileName) + " could not be read: the card is empty");

    const TiXmlElement* layers = root ? root->FirstChildElement("Layers") : nullptr;
    if (root && !layers)
        LogError("Card file " + CardName(fileName) + " has no \"Layers\": the card has no layers");
    for (const TiXmlElement* e = layers ? layers->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const std::string kind = e->Value();
        LayerTable* table = kind == "Texture" ? &textures_
                            : kind == "Effect" ? &effects_
                            : kind == "Morpher" ? &morphers_
                                                : nullptr;
        // Plain rectangles belong to the pseudocard.
        if (!table)
            continue;
        // Gives null for a layer that cannot be made; such an element is left out of both the
        // stack and the tables.
        std::shared_ptr<CardLayer> layer = CreateCardLayer(e, resources_);
        if (!layer)
            continue;
        // The size before the push is the index this layer is about to get. If several textures
        // carry the attribute the last one wins, and without any the index stays 0.
        if (kind == "Texture" && e->Attribute("turnPage"))
            turnPageLayer_ = static_cast<int>(layers_.size());
        // layers_ owns the layer and sets the drawing order, while the tables hold plain pointers
        // into it. With a repeated id both layers are drawn, but a lookup finds the later one.
        layers_.push_back(layer);
        (*table)[layer->GetId()] = layer.get();
    }

    const CardStage* firstGame = nullptr;
    const TiXmlElement* stages = root ? root->FirstChildElement("Stages") : nullptr;
    for (const TiXmlElement* e = stages ? stages->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        auto stage = std::make_shared<CardStage>(e, *this);
        // Only the first stage that is not PLAIN counts: it sets the fade-in time and, further
        // down, the kind of game passed to the text.
        if (!firstGame && stage->GetKind() != CardStage::PLAIN) {
            firstGame = stage.get();
            simpleFadeInTime_ = Xml::ReadFloatOr(e, "simpleFadeInTime", 0.0f);
        }
        stages_.push_back(std::move(stage));
    }
    // At least one stage must exist, because the other methods index stages_ with stageIndex_
    // without checking.
    if (stages_.empty()) {
        if (root)
            LogError("Card file " + CardName(fileName) + " has no stage: the card gets one plain stage");
        const TiXmlElement plain("Stage");
        stages_.push_back(std::make_shared<CardStage>(&plain, *this));
    }

    const std::string text = TableText(root, "textId", fileName);
    const std::string title = TableText(root, "titleId", fileName);
    text_ = std::make_shared<CardText>(text, title, firstGame ? firstGame->GetKind() : CardText::kNoGame);

    levelCompleteTextId_ = "LevelComplete";
    textTimer_ = 0.0f;
    textTimerRunning_ = false;
    stageIndex_ = 0;
}

// Reports a missing id only the first time, since insert succeeds just once for each id; later
// lookups give null quietly.
CardLayer* Card::Find(const LayerTable& table, std::set<std::string>& reported, const char* what,
                      const std::string& id)
{
    const auto found = table.find(id);
    if (found != table.end())
        return found->second;
    if (reported.insert(id).second)
        ErrorMessage(std::string("Cannot find ") + what + " \"" + id + "\" among card layers");
    return nullptr;
}

CardLayer* Card::FindTextureLayer(const std::string& id) { return Find(textures_, missingTextures_, "texture", id); }
CardLayer* Card::FindEffectLayer(const std::string& id) { return Find(effects_, missingEffects_, "effect", id); }
CardLayer* Card::FindMorpherLayer(const std::string& id) { return Find(morphers_, missingMorphers_, "morpher", id); }
void Card::Freeze(float /*time*/) {}
CardLayer* Card::FindPlainRectangleLayer(const std::string& /*id*/) { return nullptr; }

// Text levels follow the stage index up to the last level: with 4 levels, stages 0 to 3 give
// levels 0 to 3 and stage 6 still gives 3.
int Card::TextLevel() const { return std::min(stageIndex_, CardText::kLevels - 1); }

// Gives false at the last stage. The text does not change here: the timer started below lets
// Update raise its level later, or StopTextTimer at once.
bool Card::NextStage()
{
    if (stageIndex_ >= GetStageCount() - 1)
        return false;
    CardStage& current = *stages_[static_cast<std::size_t>(stageIndex_)];
    // A MOSAIC stage is left as it is; other kinds are brought to their end before the next one
    // starts.
    if (current.GetKind() != CardStage::MOSAIC)
        current.Finish();
    ++stageIndex_;
    stages_[static_cast<std::size_t>(stageIndex_)]->Start();
    // A running timer keeps its time: a burst of calls moves the text once.
    textTimerRunning_ = true;
    return true;
}

void Card::PutWordListAtRest() { text_->PutWordListAtRest(); }

// Clamps the index, then rebuilds the picture from scratch: all layers are reset and the stages
// from 0 to n finished in order, as each may build on what earlier ones left.
void Card::SetStage(int n)
{
    n = std::max(0, std::min(n, GetStageCount() - 1));
    stageIndex_ = n;
    for (const auto& layer : layers_)
        layer->Reset();
    for (int i = 0; i <= n; ++i)
        stages_[static_cast<std::size_t>(i)]->Finish();
    // The last stage shows the full text even on a card with few stages: with 3 stages and 5
    // levels, stage 2 gives level 4 rather than 2.
    if (n == GetStageCount() - 1) {
        PutWordListAtRest();
        text_->SetLevelNow(CardText::kLevels - 1);
    } else {
        // A card with more stages than levels reaches the last level before its last stage, and
        // the word list must be at rest then too.
        if (TextLevel() == CardText::kLevels - 1)
            PutWordListAtRest();
        text_->SetLevelNow(TextLevel());
    }
}

void Card::LastStage() { SetStage(GetStageCount() - 1); }

bool Card::PrevStage()
{
    if (stageIndex_ == 0)
        return false;
    SetStage(stageIndex_ - 1);
    return true;
}

void Card::FirstStage() { SetStage(0); }
void Card::RestartStage() { SetStage(stageIndex_); }

// Moves only the index, clamped to the valid range; layers and text stay as they are, unlike with
// SetStage.
void Card::SetStageIndex(int index) { stageIndex_ = std::max(0, std::min(index, GetStageCount() - 1)); }

// Finishes the current stage without going on to the next. It does nothing on the last stage or on
// a MOSAIC one.
void Card::SkipStage()
{
    if (stageIndex_ >= GetStageCount() - 1)
        return;
    CardStage& current = *stages_[static_cast<std::size_t>(stageIndex_)];
    if (current.GetKind() == CardStage::MOSAIC)
        return;
    current.Finish();
    // Two long steps carry the text well ahead, so it need not play on through the coming frames.
    text_->Update(5.0f);
    text_->Update(5.0f);
}

std::string Card::GetCurrentStageFileName() const
{
    return stages_[static_cast<std::size_t>(stageIndex_)]->GetFileName();
}

int Card::GetCurrentStageKind() const { return stages_[static_cast<std::size_t>(stageIndex_)]->GetKind(); }

// Gives the stage count, one past the last index, when there is no such stage.
int Card::GetFirstMosaicStageIndex() const
{
    for (std::size_t i = 0; i < stages_.size(); ++i)
        if (stages_[i]->GetKind() == CardStage::MOSAIC)
            return static_cast<int>(i);
    return GetStageCount();
}

// The stage may be over while a layer is still moving, so both have to be finished.
bool Card::IsCurrentStageDone() const
{
    if (!stages_[static_cast<std::size_t>(stageIndex_)]->IsDone())
        return false;
    for (const auto& layer : layers_)
        if (layer->IsBusy())
            return false;
    return true;
}

void Card::DrawText(const IPoint& position) { text_->Draw(position); }
void Card::TextMouseMove(const IPoint& position) { text_->MouseMove(position); }
// A text change still waiting on the timer counts as busy, even if the text itself is at rest.
bool Card::IsTextIdle() const { return !textTimerRunning_ && text_->IsIdle(); }

// Drops the rest of the wait and applies the text level at once.
void Card::StopTextTimer()
{
    textTimer_ = 0.0f;
    textTimerRunning_ = false;
    text_->SetLevel(TextLevel());
}

EffectText* Card::GetWordList() const { return text_->GetWordList(); }

void Card::Update(float dt)
{
    for (const auto& layer : layers_)
        layer->Update(dt);
    stages_[static_cast<std::size_t>(stageIndex_)]->Update(dt);
    text_->Update(dt);
    if (!textTimerRunning_)
        return;
    // The wait lasts a little over 2.5 units of time: with steps of 1 the timer reads 0.4, 0.8 and
    // 1.2, so the third call fires.
    textTimer_ += dt / 2.5f;
    if (textTimer_ > 1.0f) {
        textTimer_ = 0.0f;
        textTimerRunning_ = false;
        // The level is read when the timer fires, so after several quick NextStage calls the text
        // goes straight to the newest level.
        text_->SetLevel(TextLevel());
        Core::GetSoundOutput()->PlaySample(kAddNewTextSample);
        // The music dips while the letters move.
        Core::kernel.addController(std::make_unique<TrackVolumeController>(0.5f, 0.8f, 3.0f, 0.8f));
    }
}

void Card::Draw(const IPoint& position)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    // Layers are drawn in file order, so later ones cover earlier ones.
    for (const auto& layer : layers_)
        layer->Draw();
    Render::device->PopMatrix();
}

void Card::HideAllLayers()
{
    for (const auto& layer : layers_)
        layer->Hide();
}

void Card::ShowTurnPageLayer()
{
    // The index is 0 by default even on a card without layers, hence the check against the size.
    if (turnPageLayer_ >= 0 && static_cast<std::size_t>(turnPageLayer_) < layers_.size())
        layers_[static_cast<std::size_t>(turnPageLayer_)]->Show(0.0f);
}

void Card::SetMutableMorphersTarget(Render::RenderTargetHolder* target)
{
    for (const auto& layer : layers_) {
        auto* morpher = dynamic_cast<CardLayerMorpher*>(layer.get());
        if (morpher && morpher->IsMutable() && morpher->GetMorpher())
            morpher->GetMorpher()->SetDestinationTarget(target);
    }
}

// Keeps the stacking order, and leaves out hidden layers and those without a texture.
std::shared_ptr<BackgroundMap> Card::CollectVisibleTextures() const
{
    auto map = std::make_shared<BackgroundMap>(CardArea());
    for (const auto& layer : layers_)
        if (layer->IsVisible() && layer->GetTexture())
            map->AddLayer(layer->GetTexture(), layer->GetPosition().x, layer->GetPosition().y);
    return map;
}

void Card::ReleaseLayerResources()
{
    for (const auto& layer : layers_)
        layer->ReleaseResources();
}

void Card::SyncResources()
{
    // The layers first mark what they need. Releasing comes before uploading, so old and new
    // resources are not held together longer than necessary.
    for (const auto& layer : layers_)
        layer->RequestResources(false);
    // The loop walks the table itself, so the release must not erase entries from it.
    for (auto& entry : resources_)
        ReleaseCardResourceIfUnneeded(resources_, entry.first);
    for (auto& entry : resources_) {
        CardResource& resource = entry.second;
        if (resource.needed) {
            // Effects are passed on at each sync while they are needed; other resources only if
            // not loaded yet.
            if (resource.isEffect)
                EffectLibrary::Instance().UploadEffectResources(resource.name);
            else if (!resource.loaded)
                Core::resourceManager.UploadResource(resource.name);
            resource.loaded = true;
        }
    }
    // The marks are cleared so that the next sync counts only fresh requests.
    for (auto& entry : resources_)
        entry.second.needed = false;
}
