/*
 * Runs the timed script of one stage of a page. The constructor reads the stage's type and its
 * actions, looks up the layer each action works on and sorts the actions by delay. Start runs
 * those without delay and arms the rest, Update counts the armed ones down, and Finish puts the
 * actions straight into their end state. An action is done once it has been run, even if the fade
 * or effect it began is still going on.
 */
#include "game/book/CardStage.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "game/book/CardInterface.h"
#include "game/book/CardLayerEffect.h"
#include "game/book/CardLayerMorpher.h"
#include "game/book/CardLayerPlainRectangle.h"
#include "game/book/CardLayerTexture.h"

namespace {

// The action kind is the index into this table, so the order here must match the kind values that
// the switches below use. KindOf searches the same table for the way back.
const char* const kKindNames[] = {"ShowTexture", "HideTexture",  "StartEffect", "KillEffect",
                                  "FinishEffect", "ShowMorpher", "HideMorpher", "ResetEffect",
                                  "Freeze",       "ShowPlainRectangle", "HidePlainRectangle"};
constexpr int kKindCount = int(sizeof kKindNames / sizeof kKindNames[0]);

// How a timing attribute is treated: not read at all, read if present, or logged when missing.
enum Need { ABSENT, OPTIONAL, REQUIRED };

// Seconds of a timing attribute. A missing required one and any value that is
// not a finite number read 0: a NaN delay would never run out.
float ReadSeconds(const TiXmlElement* element, const char* name, Need need, float fallback = 0.0f)
{
    // The attribute is ignored here even if the element has it.
    if (need == ABSENT)
        return fallback;
    if (!Xml::HasAttr(element, name)) {
        if (need == REQUIRED)
            LogError(std::string("Card stage action \"") + element->Value() + "\" lacks \"" + name + "\"; 0 is used");
        return need == REQUIRED ? 0.0f : fallback;
    }
    const float value = Xml::ReadFloat(element, name);
    if (!std::isfinite(value)) {
        LogError(std::string("Card stage action \"") + element->Value() + "\" has \"" + name + "\" = \"" +
                 Xml::ReadString(element, name) + "\", not a finite number; 0 is used");
        return 0.0f;
    }
    return value;
}

// Gives null both for a null layer and for a layer of another class, so callers need a single test
// before using calls that the base class lacks.
template <class Layer>
Layer* As(CardLayer* layer)
{
    return dynamic_cast<Layer*>(layer);
}

}  // namespace

const char* CardStageAction::KindName(int kind)
{
    return kind >= 0 && kind < kKindCount ? kKindNames[kind] : nullptr;
}

int CardStageAction::KindOf(const std::string& name)
{
    for (int kind = 0; kind < kKindCount; ++kind)
        if (name == kKindNames[kind])
            return kind;
    return -1;
}

// Picks the one pointer that belongs to this kind of action. Freeze works on the whole card and
// gives null.
CardLayer* CardStageAction::Layer() const
{
    switch (kind) {
    case SHOW_TEXTURE:
    case HIDE_TEXTURE:
        return texture;
    case START_EFFECT:
    case KILL_EFFECT:
    case FINISH_EFFECT:
    case RESET_EFFECT:
        return effect;
    case SHOW_MORPHER:
    case HIDE_MORPHER:
        return morpher;
    case SHOW_PLAIN_RECTANGLE:
    case HIDE_PLAIN_RECTANGLE:
        return rectangle;
    default:
        return nullptr;
    }
}

// Each case tests its pointer, since a layer lookup may have given null. Such an action does
// nothing, yet its caller still marks it done, so it can't hold the stage up.
void CardStageAction::Run()
{
    switch (kind) {
    case SHOW_TEXTURE:
        if (texture)
            texture->Show(time);
        break;
    case HIDE_TEXTURE:
        // This goes through FadeOut because the base class's Hide takes no time and drops the
        // picture at once.
        if (auto* layer = As<CardLayerTexture>(texture))
            layer->FadeOut(time);
        break;
    case START_EFFECT:
        if (effect)
            effect->Show(time);
        break;
    case KILL_EFFECT:
        if (effect)
            effect->Hide();
        break;
    case FINISH_EFFECT:
        if (auto* layer = As<CardLayerEffect>(effect))
            layer->Finish();
        break;
    case SHOW_MORPHER:
        if (morpher)
            morpher->Show(time);
        break;
    case HIDE_MORPHER:
        if (morpher)
            morpher->Hide();
        break;
    case RESET_EFFECT:
        if (auto* layer = As<CardLayerEffect>(effect))
            layer->ResetWindow(windowFrom, windowSize);
        break;
    case FREEZE:
        if (card)
            card->Freeze(time);
        break;
    case SHOW_PLAIN_RECTANGLE:
        if (auto* layer = As<CardLayerPlainRectangle>(rectangle))
            layer->FadeIn(time);
        break;
    case HIDE_PLAIN_RECTANGLE:
        if (auto* layer = As<CardLayerPlainRectangle>(rectangle))
            layer->FadeOut(time);
        break;
    default:
        break;
    }
}

// Does what Run does, but without the action's time: pictures and rectangles get their final
// alpha, and a morph is shown at progress 1.
void CardStageAction::RunFinished()
{
    switch (kind) {
    case SHOW_TEXTURE:
        if (texture)
            texture->Show(0.0f);
        break;
    case HIDE_TEXTURE:
        if (auto* layer = As<CardLayerTexture>(texture))
            layer->FadeOut(0.0f);
        break;
    case SHOW_MORPHER:
        if (auto* layer = As<CardLayerMorpher>(morpher))
            layer->ShowFinished();
        break;
    case FREEZE:
        if (card)
            card->Freeze(0.0f);
        break;
    case SHOW_PLAIN_RECTANGLE:
        if (auto* layer = As<CardLayerPlainRectangle>(rectangle))
            layer->FadeIn(0.0f);
        break;
    case HIDE_PLAIN_RECTANGLE:
        if (auto* layer = As<CardLayerPlainRectangle>(rectangle))
            layer->FadeOut(0.0f);
        break;
    default:
        // Effects and the morpher's hide end as they run.
        Run();
        break;
    }
}

CardStage::CardStage(const TiXmlElement* element, CardInterface& card)
{
    if (std::string(element->Value()) != "Stage") {
        if (!Xml::HasAttr(element, "type")) {
            LogError(std::string("Card stage \"") + element->Value() + "\" without \"type\" is a plain stage");
        } else {
            const std::string type = Xml::ReadString(element, "type");
            kind_ = KindOfType(type);
            if (kind_ == PLAIN)
                LogError("Card stage of unknown type \"" + type + "\" is a plain stage");
        }
        // These three kinds name a file of their own. Without one the stage is still built and
        // keeps its kind, with a log line.
        if (kind_ == HIDDEN_OBJECT || kind_ == RIDDLES || kind_ == SPOT_THE_DIFFERENCE) {
            if (Xml::HasAttr(element, "filename"))
                fileName_ = Xml::ReadString(element, "filename");
            else
                LogError(std::string("Card stage of type \"") + Xml::ReadString(element, "type") +
                         "\" without \"filename\"");
        }
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CardStageAction action;
        // An unknown action is dropped alone; the rest of the stage still loads.
        if (ReadAction(child, card, action))
            actions_.push_back(action);
    }
    // The sort is stable so that actions of equal delay keep their order in the file: delays 1, 0,
    // 1 become 0, 1, 1 with the earlier 1 still first. This order decides the result when two
    // actions touch the same layer. ReadSeconds lets no NaN through, which would break the
    // comparison.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const CardStageAction& a, const CardStageAction& b) { return a.delay < b.delay; });
}

// Returns false just for an unknown element name. An action whose layer isn't found is kept, and
// it still takes its place in the timing.
bool CardStage::ReadAction(const TiXmlElement* element, CardInterface& card, CardStageAction& action)
{
    const int kind = CardStageAction::KindOf(element->Value());
    if (kind < 0) {
        LogError(std::string("Card stage action \"") + element->Value() + "\" is unknown; skipped");
        return false;
    }
    action.kind = kind;
    action.card = &card;
    // The cases below relax this for actions that can do without a time. Show, hide and freeze
    // actions that keep it get 0 and a log line when it is missing.
    Need time = REQUIRED;
    switch (kind) {
    case CardStageAction::SHOW_TEXTURE:
    case CardStageAction::HIDE_TEXTURE:
        action.texture = card.FindTextureLayer(Xml::ReadString(element, "textureId"));
        break;
    case CardStageAction::START_EFFECT:
        // No time means a start without fade-in, and no log line.
        time = OPTIONAL;
        action.effect = card.FindEffectLayer(Xml::ReadString(element, "effectId"));
        break;
    case CardStageAction::KILL_EFFECT:
    case CardStageAction::FINISH_EFFECT:
    case CardStageAction::RESET_EFFECT:
        time = ABSENT;
        action.effect = card.FindEffectLayer(Xml::ReadString(element, "effectId"));
        break;
    case CardStageAction::SHOW_MORPHER:
        time = OPTIONAL;
        action.morpher = card.FindMorpherLayer(Xml::ReadString(element, "morpherId"));
        break;
    case CardStageAction::HIDE_MORPHER:
        time = ABSENT;
        action.morpher = card.FindMorpherLayer(Xml::ReadString(element, "morpherId"));
        break;
    case CardStageAction::SHOW_PLAIN_RECTANGLE:
    case CardStageAction::HIDE_PLAIN_RECTANGLE:
        action.rectangle = card.FindPlainRectangleLayer(Xml::ReadString(element, "rectangleId"));
        break;
    default:  // Freeze
        break;
    }
    action.time = ReadSeconds(element, "time", time);
    // Read for every kind. A missing delay becomes 0, so the action runs within Start.
    action.delay = ReadSeconds(element, "delay", REQUIRED);
    if (kind == CardStageAction::RESET_EFFECT) {
        action.windowFrom = ReadSeconds(element, "windowFrom", REQUIRED);
        action.windowSize = ReadSeconds(element, "windowSize", REQUIRED);
    }
    // The morph keeps its file's lifetime unless the action gives one.
    if (kind == CardStageAction::SHOW_MORPHER && action.morpher && Xml::HasAttr(element, "time"))
        action.morpher->SetLifetime(action.time);
    return true;
}

void CardStage::Start()
{
    for (CardStageAction& action : actions_) {
        // Runs inside this call, in sorted order, without waiting for an Update.
        if (action.delay == 0.0f) {
            action.waiting = false;
            action.Run();
            action.done = true;
            continue;
        }
        // The delay itself is not changed, so the stage can be started again with the same timing.
        action.timer = action.delay;
        action.waiting = true;
        action.done = false;
        // The next resource pass uploads what the action will show.
        if (action.kind == CardStageAction::SHOW_TEXTURE || action.kind == CardStageAction::START_EFFECT ||
            action.kind == CardStageAction::SHOW_MORPHER) {
            // Forced, because the layer may still be hidden and would otherwise mark nothing. For
            // a morph this also rewinds it to progress 0.
            if (CardLayer* layer = action.Layer())
                layer->RequestResources(true);
        }
    }
}

// Goes through the actions in sorted order, including those that have already run, so a picture
// still fading in becomes fully shown. When one action shows a layer and a later one hides it, the
// hide has the last word.
void CardStage::Finish()
{
    for (CardStageAction& action : actions_) {
        action.RunFinished();
        action.done = true;
    }
}

void CardStage::Update(float dt)
{
    for (CardStageAction& action : actions_) {
        if (!action.waiting)
            continue;
        action.timer -= dt;
        // With a delay of 1 and steps of 0.4 the timer goes 0.6, 0.2, -0.2, so the action runs in
        // the third update. The time it is late by is not passed on to the layer.
        if (action.timer <= 0.0f) {
            action.waiting = false;
            action.Run();
            action.done = true;
        }
    }
}

// A stage without actions is done at once. Layers still animating are not considered here; they
// report that through IsBusy.
bool CardStage::IsDone() const
{
    return std::all_of(actions_.begin(), actions_.end(), [](const CardStageAction& a) { return a.done; });
}

const char* CardStage::GameWord(int kind)
{
    switch (kind) {
    case HIDDEN_OBJECT:
        return "hidden";
    case RIDDLES:
        return "riddles";
    case MOSAIC:
        return "mosaic";
    case SPOT_THE_DIFFERENCE:
        return "difference";
    default:
        return "";
    }
}

// The match is exact, including case and spaces. Any other text gives PLAIN, which the constructor
// takes as the sign of an unknown type.
int CardStage::KindOfType(const std::string& type)
{
    if (type == "Hidden Object")
        return HIDDEN_OBJECT;
    if (type == "Riddles")
        return RIDDLES;
    if (type == "Mosaic")
        return MOSAIC;
    if (type == "Spot The Difference")
        return SPOT_THE_DIFFERENCE;
    return PLAIN;
}

// The message carries the kind as its word, not its number, together with the card's index.
Message MakeInitMiniGameMessage(int stageKind, int cardIndex)
{
    return Message("OnInitMiniGame", CardStage::GameWord(stageKind), cardIndex);
}
