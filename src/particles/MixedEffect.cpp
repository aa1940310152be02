/*
 * Builds a staged show from XML and plays it. The constructor makes the layers first, then the
 * stages, whose commands hold plain pointers to those layers. Reset hides everything and starts
 * stage 0; from then on Update advances the layers and the current stage's delayed commands, and
 * Draw paints the layers in file order. A command runs either in its timed form, through Start and
 * Update, or in its immediate form, through ExecuteNow. Stage changes use the immediate form to
 * bring the layers to the state that earlier stages leave behind.
 */
#include "particles/MixedEffect.h"

#include <algorithm>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "particles/EffectLibrary.h"
#include "particles/MorphSeam.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

using Xml::ReadBoolOr;
using Xml::ReadFloatOr;
using Xml::ReadString;

namespace {

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Elapsed over duration; a fade of no length is complete unless it has not begun.
float FadeProgress(float elapsed, float duration)
{
    // Avoids dividing by zero, so a fade of length 0 gives its final alpha even before the first
    // Update. Otherwise 0.5 seconds into a fade of 2 gives 0.25.
    if (duration == 0.0f)
        return elapsed < 0.0f ? 0.0f : 1.0f;
    return Clamp01(elapsed / duration);
}

// The layer of that id; an id without one is reported once, then remembered.
template <class Layer>
Layer* FindLayer(std::map<std::string, std::shared_ptr<Layer>>& layers, const std::string& id, const char* what)
{
    const auto found = layers.find(id);
    if (found != layers.end())
        return found->second.get();
    ErrorMessage(std::string("Cannot find ") + what + " \"" + id + "\" among layers");
    // The null entry lets the next lookup of this id succeed quietly and return null. It goes into
    // the map only; the list of layers that is drawn and updated gets no null from it.
    layers.emplace(id, nullptr);
    return nullptr;
}

}  // namespace

MixedEffectLayer::MixedEffectLayer(const TiXmlElement* element) : position_(element) {}

MixedEffectTexture::MixedEffectTexture(const TiXmlElement* element)
    : MixedEffectLayer(element), texture_(Core::resourceManager.GetTexture(ReadString(element, "textureId")))
{
}

// Alpha is worked out from mode and elapsed time on each call, so no stored value can fall out of
// step. A quarter of the way through, a fade in gives 0.25 and a fade out 0.75.
float MixedEffectTexture::GetAlpha() const
{
    switch (mode_) {
    case FADING_IN:
        return FadeProgress(elapsed_, duration_);
    case SHOWN:
        return 1.0f;
    case FADING_OUT:
        return 1.0f - FadeProgress(elapsed_, duration_);
    default:
        return 0.0f;
    }
}

void MixedEffectTexture::Draw()
{
    if (!texture_)
        return;
    Render::PushAlpha(GetAlpha());
    texture_->Draw(position_);
    Render::PopAlpha();
}

void MixedEffectTexture::Update(float dt)
{
    if (mode_ != FADING_IN && mode_ != FADING_OUT)
        return;
    elapsed_ += dt;
    // The comparison is strict, so a fade of length 0 keeps its fading mode until an update with a
    // positive dt. Its alpha is already the final one by then.
    if (elapsed_ > duration_)
        mode_ = mode_ == FADING_IN ? SHOWN : HIDDEN;
}

// Restarts the ramp from its beginning, whatever the mode was. With a duration of 0 the picture
// has full alpha at once.
void MixedEffectTexture::FadeIn(float duration)
{
    mode_ = FADING_IN;
    elapsed_ = 0.0f;
    duration_ = duration;
}

void MixedEffectTexture::FadeOut(float duration)
{
    mode_ = FADING_OUT;
    elapsed_ = 0.0f;
    duration_ = duration;
}

MixedEffectEffect::MixedEffectEffect(const TiXmlElement* element)
    : MixedEffectLayer(element), effectId_(ReadString(element, "effectId"))
{
}

float MixedEffectEffect::GetAlpha() const
{
    // Start sets the fading flag only for a duration above 0, so this division never meets a zero.
    return fading_ ? Clamp01(elapsed_ / duration_) : 1.0f;
}

void MixedEffectEffect::Draw()
{
    if (!effect_ || effect_->finished)
        return;
    if (fading_)
        Render::PushAlpha(GetAlpha());
    effect_->Draw();
    if (fading_)
        Render::PopAlpha();
}

// The fade and the effect advance separately: the fade clock runs on even when the effect has
// finished or there is none.
void MixedEffectEffect::Update(float dt)
{
    if (fading_) {
        elapsed_ += dt;
        if (elapsed_ > duration_)
            fading_ = false;
    }
    if (effect_ && !effect_->finished)
        effect_->Update(dt);
}

// The fade restarts on every call, but an effect already held goes on from where it is. A finished
// one still counts as held, so Kill must come before a Start that is to make a new copy.
void MixedEffectEffect::Start(float fadeIn)
{
    fading_ = fadeIn > 0.0f;
    elapsed_ = 0.0f;
    duration_ = fadeIn;
    if (effect_)
        return;
    // Held here alone: the effect observer never sees it.
    effect_ = EffectLibrary::Instance().Copy(effectId_);
    effect_->SetPosition(FPoint(static_cast<float>(position_.x), static_cast<float>(position_.y)));
    effect_->Reset();
    effect_->Update(0.0f);
}

// Dropping the effect, rather than just finishing it, is what lets the next Start make a new one.
// Finish keeps the effect, which is updated and drawn until it reports itself finished.
void MixedEffectEffect::Kill()
{
    fading_ = false;
    effect_.reset();
}

void MixedEffectEffect::Finish()
{
    if (effect_)
        effect_->Finish();
}

MixedEffectMorpher::MixedEffectMorpher(const TiXmlElement* element)
    : MixedEffectLayer(element), morpherId_(ReadString(element, "morpherId")), cycled_(ReadBoolOr(element, "cycled", false))
{
}

void MixedEffectMorpher::Draw()
{
    // Both tests are needed: SetShown and ShowAtEnd mark the layer as shown even when no morph was
    // found.
    if (shown_ == 1 && morpher_)
        morpher_->Draw();
}

void MixedEffectMorpher::Update(float dt)
{
    if (shown_ == 1 && morpher_)
        morpher_->Update(dt);
}

// Lets go of the morph as well as hiding it, so the next Attach looks it up again and sets its
// progress back to 0.
void MixedEffectMorpher::Hide()
{
    morpher_.reset();
    shown_ = 0;
}

// False means either that a morph was already held, which is left untouched, or that none was
// found. Callers that need to tell these apart must check GetMorpher.
bool MixedEffectMorpher::Attach()
{
    if (morpher_)
        return false;
    morpher_ = FindMorph(morpherId_);
    if (!morpher_)
        return false;
    morpher_->direction = 1;
    morpher_->active = true;
    morpher_->SetProgress(0.0f);
    morpher_->x = static_cast<float>(position_.x);
    morpher_->y = static_cast<float>(position_.y);
    // Only ever switches cycling on; without the attribute the morph keeps its own setting.
    if (cycled_)
        morpher_->cycled = true;
    return true;
}

// Attach sets progress to 0 on a newly taken morph, so the jump to 1 has to follow it. A morph
// already held jumps to the end as well.
void MixedEffectMorpher::ShowAtEnd()
{
    Attach();
    if (morpher_)
        morpher_->SetProgress(1.0f);
    shown_ = 1;
}

// Without a delay the command runs inside this call, before the stage starts its next command.
// With one it only arms the countdown that Update works through.
void MixedEffectCommand::Start()
{
    if (delay != 0.0f) {
        pending = true;
        remaining = delay;
    } else {
        Execute();
    }
}

void MixedEffectCommand::Update(float dt)
{
    if (!pending)
        return;
    // With a delay of 0.5 and steps of 0.2, the countdown goes 0.3, 0.1, -0.1 and the command runs
    // on the third update. The extra 0.1 is not passed on to the fade it starts.
    remaining -= dt;
    if (remaining <= 0.0f) {
        pending = false;
        Execute();
    }
}

void MixedEffectCommand::Execute()
{
    Run(false);
}

void MixedEffectCommand::ExecuteNow()
{
    Run(true);
}

// Each case checks its layer pointer, since a command whose id matched no layer holds null and
// must do nothing.
void MixedEffectCommand::Run(bool now)
{
    // The immediate form is the delayed one with fades of no length and
    // morphs at their end.
    const float fade = now ? 0.0f : time;
    switch (kind) {
    case SHOW_TEXTURE:
        if (texture)
            texture->FadeIn(fade);
        break;
    case HIDE_TEXTURE:
        if (texture)
            texture->FadeOut(fade);
        break;
    case START_EFFECT:
        if (effect)
            effect->Start(time);
        break;
    case KILL_EFFECT:
        if (effect)
            effect->Kill();
        break;
    case FINISH_EFFECT:
        if (effect)
            effect->Finish();
        break;
    case SHOW_MORPHER:
        // Attach stands first in the condition so that it is called whatever the time is. A time
        // of -1 leaves the morph's own lifetime, and a morph the layer already held keeps the
        // lifetime it has.
        if (morpher) {
            // The lifetime goes to the morph the command attaches.
            if (morpher->Attach() && time != -1.0f)
                morpher->GetMorpher()->lifetime = time;
            if (now)
                morpher->ShowAtEnd();
            else
                morpher->SetShown(true);
        }
        break;
    case HIDE_MORPHER:
        if (morpher)
            morpher->Hide();
        break;
    default:
        break;
    }
}

void MixedEffectStage::Start()
{
    for (const auto& command : commands)
        command->Start();
}

void MixedEffectStage::Update(float dt)
{
    for (const auto& command : commands)
        command->Update(dt);
}

// Runs the whole list in order and ignores delays, so when two commands touch one layer, the later
// in the list has the last word.
void MixedEffectStage::ApplyNow()
{
    for (const auto& command : commands)
        command->ExecuteNow();
}

MixedEffect::MixedEffect(const TiXmlElement* element) : position_(element)
{
    // Layers are read before stages because ReadCommand looks ids up among them. Finding each
    // section by name makes this work even if the file puts Stages first.
    if (const TiXmlElement* layers = element->FirstChildElement("Layers")) {
        for (const TiXmlElement* e = layers->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string kind = e->ValueStr();
            if (kind == "Texture") {
                auto layer = std::make_shared<MixedEffectTexture>(e);
                // Of two layers with one id the map keeps the later, so commands reach only that
                // one. The layer list holds both, and its order decides which is drawn on top.
                textures_[ReadString(e, "textureId")] = layer;
                layers_.push_back(layer);
            } else if (kind == "Effect") {
                auto layer = std::make_shared<MixedEffectEffect>(e);
                effects_[ReadString(e, "effectId")] = layer;
                layers_.push_back(layer);
            } else if (kind == "Morpher") {
                auto layer = std::make_shared<MixedEffectMorpher>(e);
                morphers_[ReadString(e, "morpherId")] = layer;
                layers_.push_back(layer);
            }
        }
    }
    if (const TiXmlElement* stages = element->FirstChildElement("Stages")) {
        for (const TiXmlElement* s = stages->FirstChildElement(); s; s = s->NextSiblingElement()) {
            auto stage = std::make_shared<MixedEffectStage>();
            for (const TiXmlElement* c = s->FirstChildElement(); c; c = c->NextSiblingElement())
                stage->commands.push_back(ReadCommand(c));
            stages_.push_back(stage);
        }
    }
}

std::shared_ptr<MixedEffectCommand> MixedEffect::ReadCommand(const TiXmlElement* element)
{
    struct Entry {
        const char* name;
        int kind;
    };
    static const Entry kEntries[] = {
        {"ShowTexture", MixedEffectCommand::SHOW_TEXTURE}, {"HideTexture", MixedEffectCommand::HIDE_TEXTURE},
        {"StartEffect", MixedEffectCommand::START_EFFECT}, {"KillEffect", MixedEffectCommand::KILL_EFFECT},
        {"FinishEffect", MixedEffectCommand::FINISH_EFFECT}, {"ShowMorpher", MixedEffectCommand::SHOW_MORPHER},
        {"HideMorpher", MixedEffectCommand::HIDE_MORPHER},
    };
    auto command = std::make_shared<MixedEffectCommand>();
    const std::string name = element->ValueStr();
    // A name not in the table leaves the kind at NONE. Such a command stays in the stage and does
    // nothing when run.
    for (const Entry& entry : kEntries)
        if (name == entry.name)
            command->kind = entry.kind;
    command->delay = ReadFloatOr(element, "delay", 0.0f);
    switch (command->kind) {
    case MixedEffectCommand::SHOW_TEXTURE:
    case MixedEffectCommand::HIDE_TEXTURE:
        command->time = ReadFloatOr(element, "time", 0.0f);
        command->texture = GetTextureLayer(ReadString(element, "textureId"));
        break;
    case MixedEffectCommand::START_EFFECT:
        command->time = ReadFloatOr(element, "time", 0.0f);
        command->effect = GetEffectLayer(ReadString(element, "effectId"));
        break;
    case MixedEffectCommand::KILL_EFFECT:
    case MixedEffectCommand::FINISH_EFFECT:
        command->effect = GetEffectLayer(ReadString(element, "effectId"));
        break;
    case MixedEffectCommand::SHOW_MORPHER:
        // The default is -1 rather than 0 because Run takes -1 as no lifetime given, while 0 would
        // be set on the morph.
        command->time = ReadFloatOr(element, "time", -1.0f);
        command->morpher = GetMorpherLayer(ReadString(element, "morpherId"));
        break;
    case MixedEffectCommand::HIDE_MORPHER:
        command->morpher = GetMorpherLayer(ReadString(element, "morpherId"));
        break;
    default:
        break;
    }
    return command;
}

MixedEffectTexture* MixedEffect::GetTextureLayer(const std::string& id)
{
    return FindLayer(textures_, id, "texture");
}

MixedEffectEffect* MixedEffect::GetEffectLayer(const std::string& id)
{
    return FindLayer(effects_, id, "effect");
}

MixedEffectMorpher* MixedEffect::GetMorpherLayer(const std::string& id)
{
    return FindLayer(morphers_, id, "morpher");
}

void MixedEffect::Draw()
{
    // The shift makes layer positions relative to the show: with the show at (100, 50), a layer at
    // (10, 5) appears at (110, 55). The pop restores the matrix for whatever is drawn next.
    Render::device->PushMatrix();
    Render::device->Translate(position_.ToVector3());
    for (const auto& layer : layers_)
        layer->Draw();
    Render::device->PopMatrix();
}

void MixedEffect::Update(float dt)
{
    // Layers advance before the stage, so a fade started by a delayed command in this update
    // begins at 0 and does not lose this frame's dt.
    for (const auto& layer : layers_)
        layer->Update(dt);
    if (!stages_.empty())
        stages_[currentStage_]->Update(dt);
}

void MixedEffect::HideLayers()
{
    for (const auto& layer : layers_)
        layer->Hide();
}

void MixedEffect::Reset()
{
    // Hiding comes before Start, since commands without a delay show their layers during Start and
    // would be undone by a later hide. It also drops held effects and morphs, so the show begins
    // with new ones.
    HideLayers();
    currentStage_ = 0;
    if (!stages_.empty())
        stages_[0]->Start();
}

bool MixedEffect::NextStage()
{
    // Adding 1 to the index, rather than subtracting from the size, also covers a show without
    // stages: 1 >= 0 returns false.
    if (currentStage_ + 1 >= static_cast<int>(stages_.size()))
        return false;
    // Commands still waiting on a delay are carried out now, because Update will no longer reach
    // this stage once the index moves on.
    stages_[currentStage_]->ApplyNow();
    ++currentStage_;
    stages_[currentStage_]->Start();
    return true;
}

bool MixedEffect::PrevStage()
{
    if (currentStage_ <= 0 || stages_.empty())
        return false;
    // Commands cannot be undone, so going back means rebuilding from stage 0. The earlier stage
    // appears with its commands applied, not played again with their delays.
    GoToStage(currentStage_ - 1);
    return true;
}

void MixedEffect::GoToStage(int stage)
{
    if (stages_.empty())
        return;
    // Out-of-range requests go to the nearest stage: with three stages, 7 becomes 2 and -1 becomes
    // 0.
    currentStage_ = std::max(0, std::min(stage, static_cast<int>(stages_.size()) - 1));
    HideLayers();
    // Each stage describes only changes, so all stages up to the target are applied in order on
    // top of hidden layers. Skipping one would lose whatever it showed or hid.
    for (int i = 0; i <= currentStage_; ++i)
        stages_[i]->ApplyNow();
}

void LoadMixedEffect(const std::string& path, std::unique_ptr<MixedEffect>& slot)
{
    Xml::TiXmlDocument document;
    const bool loaded = document.LoadFile(path.c_str());
    // The old show is destroyed before the new one is built, so the two never hold their layers at
    // the same time.
    slot.reset();
    const TiXmlElement* root = loaded ? document.RootElement() : nullptr;
    if (!root)
        return;
    slot = std::make_unique<MixedEffect>(root);
    slot->Reset();
}
