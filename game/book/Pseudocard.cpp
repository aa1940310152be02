/*
 * Builds a page from XML and runs it at a pace that can be slowed to nothing. Load fills one
 * ordered layer list, which owns the layers, and tables by id that point into it; the stage is
 * made last and is handed this object for its lookups. Update scales time for layers and stage but
 * passes real time to the text, so letters go on appearing on a stopped page.
 */
#include "game/book/Pseudocard.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/book/CardLayer.h"
#include "game/book/CardStage.h"
#include "game/book/PseudocardText.h"
#include "game/state/GameInfo.h"
#include "gui/TText.h"
#include "particles/EffectLibrary.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

std::string PlainText(const std::string& id)
{
    if (id.empty())
        return std::string();
    const auto text = Core::resourceManager.GetSharedText(id);
    if (!text)
        return std::string();
    // The text is rebuilt before it is read, so that property values set just before, as
    // FillTotals does, can show up in it.
    text->Invalidate();
    text->Rebuild();
    return text->ToString();
}

}  // namespace

Pseudocard::Pseudocard(const std::string& fileName) : fileName_(fileName)
{
    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFile(fileName.c_str()) ? document.RootElement() : nullptr;
    if (!root)
        LogError("Finish page " + fileName + " could not be read: the page is empty");
    Load(root);
}

Pseudocard::~Pseudocard() = default;

void Pseudocard::Load(const TiXmlElement* root)
{
    // The tables hold bare pointers to layers owned by layers_, so they have to be emptied
    // together with it.
    layers_.clear();
    textures_.clear();
    effects_.clear();
    morphers_.clear();
    rectangles_.clear();
    const TiXmlElement* layers = root ? root->FirstChildElement("Layers") : nullptr;
    for (const TiXmlElement* e = layers ? layers->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const std::string kind = e->Value();
        LayerTable* table = kind == "Texture"          ? &textures_
                            : kind == "Effect"         ? &effects_
                            : kind == "Morpher"        ? &morphers_
                            : kind == "PlainRectangle" ? &rectangles_
                                                       : nullptr;
        if (!table)
            continue;
        std::shared_ptr<CardLayer> layer = CreateCardLayer(e, resources_);
        if (!layer)
            continue;
        // With a repeated id in one table, the later layer is the one found, though both stay in
        // the list and are updated and drawn.
        layers_.push_back(layer);
        (*table)[layer->GetId()] = layer.get();
    }
    const TiXmlElement* stage = root ? root->FirstChildElement("Stage") : nullptr;
    // An empty element stands in for a missing stage, so stage_ is always set after Load and
    // Update can use it unchecked.
    const TiXmlElement plain("Stage");
    stage_ = std::make_shared<CardStage>(stage ? stage : &plain, *this);
    slowing_ = false;
    slowDuration_ = 0.0f;
    timeScale_ = 1.0f;
    textId_ = root ? Xml::ReadStringOr(root, "textId", "") : std::string();
    titleId_ = root ? Xml::ReadStringOr(root, "titleId", "") : std::string();
    FillTotals();
}

void Pseudocard::FillTotals()
{
    // The properties come first because the text below is built from them. If the game info is of
    // another type, they are left as they are.
    if (GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance())) {
        info->setProperty("Squares", std::to_string(info->GetSquares()));
        info->setProperty("Hours", std::to_string(info->GetPlayHours()));
        info->setProperty("Minutes", std::to_string(info->GetPlayMinutes()));
    }
    text_ = std::make_shared<PseudocardText>(PlainText(textId_), PlainText(titleId_));
}

CardLayer* Pseudocard::Find(const LayerTable& table, const char* what, const std::string& id, bool logMissing)
{
    const auto found = table.find(id);
    if (found != table.end())
        return found->second;
    // Only plain rectangles are looked up without a log line when absent.
    if (logMissing)
        LogError(std::string("Cannot find ") + what + " \"" + id + "\" among card layers");
    return nullptr;
}

CardLayer* Pseudocard::FindTextureLayer(const std::string& id) { return Find(textures_, "texture", id, true); }
CardLayer* Pseudocard::FindEffectLayer(const std::string& id) { return Find(effects_, "effect", id, true); }
CardLayer* Pseudocard::FindMorpherLayer(const std::string& id) { return Find(morphers_, "morpher", id, true); }
CardLayer* Pseudocard::FindPlainRectangleLayer(const std::string& id) { return Find(rectangles_, "", id, false); }

void Pseudocard::Freeze(float time)
{
    slowing_ = true;
    slowDuration_ = time;
}

void Pseudocard::Update(float dt)
{
    // The pace falls by dt / slowDuration_ of real time: after Freeze(2) a page at full pace stops
    // in 2 s, one already at half pace in 1 s.
    if (slowing_) {
        // A stop over no time is a stop at once.
        timeScale_ = slowDuration_ > 0.0f ? timeScale_ - dt / slowDuration_ : 0.0f;
        if (timeScale_ <= 0.0f) {
            timeScale_ = 0.0f;
            slowing_ = false;
        }
    }
    const float scaled = timeScale_ * dt;
    if (scaled != 0.0f) {
        for (const auto& layer : layers_)
            layer->Update(scaled);
        stage_->Update(scaled);
    }
    UpdateText(dt);
}

void Pseudocard::UpdateText(float dt)
{
    if (text_)
        text_->Update(dt);
}

void Pseudocard::Draw(const IPoint& position)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    for (const auto& layer : layers_)
        layer->Draw();
    Render::device->PopMatrix();
}

void Pseudocard::Reset()
{
    timeScale_ = 1.0f;
    slowing_ = false;
    for (const auto& layer : layers_)
        layer->Reset();
}

void Pseudocard::Restart()
{
    // The pace is left alone, so a page that has already stopped stays stopped; Reset is what
    // brings it back to 1.
    slowing_ = true;
    for (const auto& layer : layers_)
        layer->Reset();
}

bool Pseudocard::IsTextShown() const
{
    if (!text_)
        return true;
    // Only the text letters are asked, not the title's. PseudocardText moves them only once the
    // title rests, so they finish last; an empty text counts as shown at once.
    for (const auto& letter : text_->GetText())
        if (letter->state != PseudocardTextChar::kResting)
            return false;
    return true;
}

// Every layer's pictures, shown or not: the stage shows them while the page
// plays, with no resource pass in between.
void Pseudocard::UploadLayers()
{
    for (const auto& layer : layers_)
        layer->RequestResources(true);
    for (auto& entry : resources_) {
        CardResource& resource = entry.second;
        // Entries not asked for are passed over. Effects are uploaded on each request, other
        // resources only when not yet loaded, and clearing the mark keeps the next call from
        // repeating the work.
        if (!resource.needed)
            continue;
        if (resource.isEffect)
            EffectLibrary::Instance().UploadEffectResources(resource.name);
        else if (!resource.loaded)
            Core::resourceManager.UploadResource(resource.name);
        resource.loaded = true;
        resource.needed = false;
    }
}

void Pseudocard::ReleaseLayers()
{
    for (const auto& layer : layers_)
        layer->ReleaseResources();
}
