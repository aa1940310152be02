// The records of the quest objects and descriptors on the save stream, one
// routine per direction with the fields in the same order. A load reads the
// whole record into locals and assigns it only when every field read.

#include "foundation/Log.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"

bool QuestObject::SaveState()
{
    if (!SaveStreamIsWriting())
        return false;
    bool value = active;
    return SerializeBool(value);
}

bool QuestObject::LoadState()
{
    if (!SaveStreamIsReading())
        return false;
    bool value = false;
    if (!SerializeBool(value))
        return false;
    active = value;
    return true;
}

namespace {

// The item's fields in record order; the same for both directions.
struct ItemRecord {
    bool active = false;
    bool byParts = false;
    float timer = 0.0f;
    float fadeOutProgress = 0.0f;
    bool inFlight = false;
    bool isEnabled = false;
    bool timerOn = false;
    bool fadingOut = false;
    bool mini_game = false;
    bool draw_up = false;
    bool isVisible = false;
    std::string objectId;

    bool Transfer()
    {
        // Each call fails once the stream has failed, so && stops nothing
        // that could still succeed.
        return SerializeBool(active) && SerializeBool(byParts) && SerializeInt(timer) &&
               SerializeInt(fadeOutProgress) && SerializeBool(inFlight) && SerializeBool(isEnabled) &&
               SerializeBool(timerOn) && SerializeBool(fadingOut) && SerializeBool(mini_game) &&
               SerializeBool(draw_up) && SerializeBool(isVisible) && SerializeString(objectId);
    }
};

}  // namespace

bool QuestItem::SaveState()
{
    if (!SaveStreamIsWriting())
        return false;
    ItemRecord record{active,    byParts,   timer,    fadeOutProgress, inFlight,  isEnabled,
                      timerOn,   fadingOut, mini_game, draw_up,        isVisible, objectId};
    return record.Transfer();
}

bool QuestItem::LoadState()
{
    ItemRecord record;
    const bool read = SaveStreamIsReading() && record.Transfer();
    // A record of another object means the save does not fit this level.
    if (!read || record.objectId != objectId) {
        Log::Instance().WriteError("QSaveError", "QuestItem::objectId=" + objectId);
        return false;
    }
    active = record.active;
    byParts = record.byParts;
    timer = record.timer;
    fadeOutProgress = record.fadeOutProgress;
    inFlight = record.inFlight;
    isEnabled = record.isEnabled;
    timerOn = record.timerOn;
    fadingOut = record.fadingOut;
    mini_game = record.mini_game;
    draw_up = record.draw_up;
    isVisible = record.isVisible;
    return true;
}

namespace {

// A byte nothing interprets, kept as it is.
bool Byte(unsigned char& value) { return SaveStream::Instance().Transfer(&value, 1); }

struct DescriptorRecord {
    std::int32_t alpha = 0;
    float angle = 0.0f;
    Color color;
    std::string effectName;
    IPoint opaqueCentre{0, 0};
    bool isEffect = false;
    unsigned char reserved[2] = {0, 0};
    FPoint position{0.0f, 0.0f};
    float xZoom = 0.0f;
    float yZoom = 0.0f;
    bool alphaRaised = false;

    bool Transfer()
    {
        return SerializeInt(alpha) && SerializeInt(angle) && SerializeInt(color) && SerializeString(effectName) &&
               SerializeInt(opaqueCentre) && SerializeBool(isEffect) && Byte(reserved[0]) && Byte(reserved[1]) && SerializeInt(position) && SerializeInt(xZoom) && SerializeInt(yZoom) &&
               SerializeBool(alphaRaised);
    }
};

}  // namespace

bool QuestItemDescriptor::Save()
{
    if (!SaveStreamIsWriting())
        return false;
    DescriptorRecord record{alpha,    angle,    color, effectName, opaqueCentre, isEffect,
                            {reservedFlags[0], reservedFlags[1]}, position, xZoom, yZoom,  alphaRaised};
    return record.Transfer();
}

bool QuestItemDescriptor::Load()
{
    DescriptorRecord record;
    if (!SaveStreamIsReading() || !record.Transfer())
        return false;
    alpha = record.alpha;
    angle = record.angle;
    color = record.color;
    effectName = record.effectName;
    opaqueCentre = record.opaqueCentre;
    isEffect = record.isEffect;
    reservedFlags[0] = record.reserved[0];
    reservedFlags[1] = record.reserved[1];
    position = record.position;
    xZoom = record.xZoom;
    yZoom = record.yZoom;
    alphaRaised = record.alphaRaised;
    // An effect shown before the save is not shown again, unless it is to
    // keep running.
    if (alphaRaised && GetAttribute("restore") != "true")
        effect.Kill();
    return true;
}

bool QuestItemDescriptorList::SaveAll()
{
    for (auto& descriptor : descriptors_) {
        if (!descriptor->Save())
            return false;
    }
    return true;
}

bool QuestItemDescriptorList::LoadAll()
{
    // Stops at the first damaged record: what follows it would be misread.
    for (auto& descriptor : descriptors_) {
        if (!descriptor->Load())
            return false;
    }
    return true;
}
