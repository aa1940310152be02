/*
 * Writes and reads one quest in progress as a fixed run of records between two tags. Write and
 * ReadOpen walk the same order: screen fields, drawn objects, regions, split items, descriptors,
 * faeries, slots; a change in one must be made in the other. Reading checks the frame first, then
 * loads straight into the level, and hands the screen fields to the caller at the very end.
 */
#include "game/quest/QuestSaveFile.h"

#include <cmath>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "game/faerie/FaerieStateSave.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"

namespace QuestSave {

// The header's size constants count these texts, 30 and 28 characters plus a 4-byte length, so a
// changed text needs changed constants.
const char* const kBeginTag = "Control point StoreQuest begin";
const char* const kEndTag = "Control point StoreQuest end";

namespace {

bool Tag(const char* text)
{
    std::string value = text;
    return SerializeString(value);
}

// The encoded tag (length, then the text) at the given place of the bytes.
bool HasTagAt(std::string_view bytes, std::size_t at, const char* text)
{
    // The length goes first as four bytes, lowest first; 30 characters give 30, 0, 0, 0, so a tag
    // must stay below 256 characters. Comparing at with the size first keeps the unsigned
    // subtraction from wrapping.
    const std::size_t n = std::strlen(text);
    if (at > bytes.size() || bytes.size() - at < 4 + n)
        return false;
    const unsigned char length[4] = {static_cast<unsigned char>(n), 0, 0, 0};
    return std::memcmp(bytes.data() + at, length, 4) == 0 && bytes.compare(at + 4, n, text) == 0;
}

// Goes slot by slot: solved, phase, appear and hover of the first slot, then of the second, 16
// floats in all, which is what kSlotsSize counts.
bool Slots(QuestSaveFields& f)
{
    for (int i = 0; i < 4; ++i)
        if (!SerializeInt(f.slotSolved[i]) || !SerializeInt(f.slotPhase[i]) || !SerializeInt(f.slotAppear[i]) ||
            !SerializeInt(f.slotHover[i]))
            return false;
    return true;
}

bool InRange(float value, float lo, float hi) { return std::isfinite(value) && value >= lo && value <= hi; }

// The values the screen keeps in range while it runs.
bool FieldsValid(const QuestSaveFields& f)
{
    // NaN would slip through both comparisons, which are false for it, so finiteness is tested on
    // its own.
    if (!std::isfinite(f.slotFadeSpeed) || f.slotFadeSpeed <= 0.0f || f.slotFadeSpeed > 1000.0f)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!InRange(f.slotSolved[i], 0.0f, 1.0f) || !InRange(f.slotPhase[i], 0.0f, math::Pi) ||
            !InRange(f.slotAppear[i], 0.0f, 1.0f) || !InRange(f.slotHover[i], 0.0f, 1.0f))
            return false;
    return true;
}

Restore Refuse(const std::string& name, const std::string& why)
{
    ResetSaveStream();
    Log::Instance().WriteError("Quest save", "\"" + name + "\" is refused: " + why);
    return Restore::Refused;
}

}  // namespace

bool Write(const std::string& path, const QuestSaveFields& fields, QuestSaveLevel& level)
{
    if (!OpenSaveStream(SaveStream::kWriting, path)) {
        CloseSaveStream();
        return false;
    }
    // The routines take variables they could also read into, so the caller's const fields go
    // through a copy.
    QuestSaveFields f = fields;
    // Every routine fails once the stream has, so the chain only shortens
    // the work; CloseSaveStream refuses a failed save either way.
    Tag(kBeginTag) && SerializeInt(f.element) && SerializeBool(f.miniGameActive) && SerializeInt(f.slotFadeSpeed) &&
        SaveAllObjects(level.drawList) && level.regions.SaveState() && level.splitItems.SaveAll() &&
        level.descriptors.SaveAll() && SaveFaerieState() && Slots(f) && Tag(kEndTag);
    return CloseSaveStream();
}

Restore Read(const std::string& path, QuestSaveFields& fields, QuestSaveLevel& level)
{
    if (!OpenSaveStream(SaveStream::kReading, path)) {
        CloseSaveStream();
        return Restore::NoFile;
    }
    return ReadOpen(path, fields, level);
}

Restore ReadOpen(const std::string& name, QuestSaveFields& fields, QuestSaveLevel& level)
{
    if (!SaveStreamIsReading()) {
        CloseSaveStream();
        return Restore::NoFile;
    }
    // The frame is checked before anything of the level is touched.
    const std::string_view bytes = SaveStreamBytes();
    // This must come before the end tag test, where size minus kEndTagSize would wrap on a tiny
    // file.
    if (bytes.size() < kMinimumSize)
        return Refuse(name, "it is too short (" + std::to_string(bytes.size()) + " bytes)");
    if (!HasTagAt(bytes, 0, kBeginTag)) {
        Log::Instance().WriteError("ERROR", "StoreQuest begin");
        return Refuse(name, "no begin tag");
    }
    if (!HasTagAt(bytes, bytes.size() - kEndTagSize, kEndTag)) {
        Log::Instance().WriteError("ERROR", "StoreQuest end");
        return Refuse(name, "no end tag");
    }

    QuestSaveFields f = fields;
    std::string tag;
    std::int32_t element = -1;
    SerializeString(tag);
    SerializeInt(element);
    // The caller's element is the one expected. Another quest's file ends here, with the level
    // untouched and without the log line a refusal writes.
    if (element != fields.element) {
        ResetSaveStream();
        return Restore::OtherElement;
    }
    if (!SerializeBool(f.miniGameActive) || !SerializeInt(f.slotFadeSpeed))
        return Refuse(name, "the screen's fields do not read");
    if (!LoadAllObjects(level.drawList))
        return Refuse(name, "an object of the scene does not match");
    if (!level.regions.LoadState())
        return Refuse(name, "a region does not match");
    if (!level.splitItems.LoadAll())
        return Refuse(name, "a split item does not match");
    if (!level.descriptors.LoadAll())
        return Refuse(name, "a descriptor does not read");
    if (!LoadFaerieState())
        return Refuse(name, "the faeries' block is damaged");
    // What is left must be the slots and the end tag exactly: anything else
    // means the file was written for other lists.
    if (SaveStreamBytesLeft() != kSlotsSize + kEndTagSize)
        return Refuse(name, "it does not end where the level's records end");
    if (!Slots(f) || !FieldsValid(f))
        return Refuse(name, "the slot values are damaged");
    // The fields are handed over last, after the stream has closed well, so a refusal leaves the
    // caller's copy alone.
    if (!SerializeString(tag) || !CloseSaveStream())
        return Refuse(name, "the end tag does not read");
    fields = f;
    return Restore::Restored;
}

}  // namespace QuestSave
