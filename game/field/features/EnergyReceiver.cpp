/*
 * Reads and writes the level's goal, picks its picture from a sheet by element, and steps its
 * effects and its animated symbol. LoadFromXml starts the altar effects and works out the geometry
 * from the element, which it does not read itself, so the element must be set beforehand. Update
 * moves symbolPhase, SymbolFrame turns the phase into a frame, and fadeTime begins to grow once an
 * activated receiver's phase reaches 1. SaveState and LoadState share one fixed field order and
 * have to change together. A square's walls lie in cells[i * kMaxSide + j], with i from the left
 * and j from the bottom.
 */
#include "game/field/features/EnergyReceiver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr const char* kHexDigits = "0123456789ABCDEF";

// Each hex digit is a mask of open sides: 1 left, 2 right, 4 bottom, 8 top. 'B' and 'b' both give
// 11 = 8 + 2 + 1, so only the bottom is walled.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Not a digit: every side open.
    return 255;
}

// The last valid index is kBoardSize - 1. For a rectangle LoadState tests the first square before
// the last one, so the sum px + w - 1 is formed only from a px already in range and cannot
// overflow.
bool OnBoard(int v) { return v >= 0 && v < GameField::kBoardSize; }

}  // namespace

EnergyReceiver::EnergyReceiver()
{
    receiverTexture = Core::resourceManager.GetTexture("#Receivers_1", true);
    symbolsTexture = Core::resourceManager.GetTexture("#ReceiversSymbols");
    waterTexture = Core::resourceManager.GetTexture("#ReceiverWater1");
    waterTopTexture = Core::resourceManager.GetTexture("#ReceiverWater2");
    airTextures[0] = Core::resourceManager.GetTexture("#ReceiverAir1");
    airTextures[1] = Core::resourceManager.GetTexture("#ReceiverAir2");
    airTextures[2] = Core::resourceManager.GetTexture("#ReceiverAir3");
    // The level file carries no size, so this 3 x 3 is what LoadFromXml fills unless the size was
    // changed before the call.
    width = height = 3;
    // A new receiver's reach, as the editor gives it.
    cameraSens = 7;
    OpenAllSides();
}

EnergyReceiver::~EnergyReceiver() = default;

// In field pixels, at 44 to a square. With x = 2 and width = 3 the result is 88 + 66 = 154, the
// middle of the second of the three squares.
IPoint EnergyReceiver::GetCenter() const { return IPoint(x * 44 + width * 44 / 2, y * 44 + height * 44 / 2); }

// LoadAltarSprites appends this name to "Altar_", so the words are part of effect names and cannot
// be changed on their own. A value outside 0 .. 3 asks for "Altar_Fifth".
std::string EnergyReceiver::GetElementName(int element)
{
    switch (element) {
    case 0:
        return "Air";
    case 1:
        return "Fire";
    case 2:
        return "Earth";
    case 3:
        return "Water";
    default:
        return "Fifth";
    }
}

// --- the level file ---

void EnergyReceiver::LoadFromXml(const rapidxml::xml_node<char>& node)
{
    // 1.
    cameraSens = Xml::RapidReadIntOr(&node, "cameraSens", cameraSens);
    // Without a Position element the receiver goes to square 0, 0.
    const auto* position = node.first_node("Position");
    x = position ? Xml::RapidReadInt(position, "x") : 0;
    y = position ? Xml::RapidReadInt(position, "y") : 0;

    // 2.
    LoadAltarSprites();
    // Depends on the element as it stands now, as LoadAltarSprites above does; a later change of
    // element needs both calls again.
    SetupGeometry();

    // 3. The first line is the top row; missing characters stay open.
    int n = 0;
    // Stops at whichever ends first, the lines or the rows. Surplus lines are ignored, and rows
    // without a line keep the masks they had.
    if (const auto* map = node.first_node("Map"))
        for (const auto* line = map->first_node("Line"); line && n < height; line = line->next_sibling("Line"), ++n) {
            // Rows are stored from the bottom up: with height 3 the first line (n = 0) goes to j =
            // 2 and the third to j = 0.
            const int j = height - 1 - n;
            const char* text = line->value();
            const std::size_t size = line->value_size();
            // The step between columns is kMaxSide, not height, so a square's index does not
            // depend on the receiver's size. At width 3 the line "FB" gives 15, 11 and, for the
            // missing third character, 15.
            for (int i = 0; i < width; ++i)
                cells[i * kMaxSide + j] =
                    static_cast<std::uint8_t>(static_cast<std::size_t>(i) < size ? HexValue(text[i]) : 15);
        }

    // 4.
    const auto* timerNode = node.first_node("Timer");
    // Without a Timer element the limit is 0.
    initTime = timerNode ? static_cast<float>(Xml::RapidReadInt(timerNode, "initTime")) : 0.0f;
    // initTime keeps the file's own number for SaveToXml, while timeLimit may be scaled below.
    // Scaling initTime instead would write the changed limit back into the level.
    timeLimit = initTime;
    if (GameInfo* info = GameField::Info())
        if (info->GetMode() != "editor" && !info->IsExtras() && info->GetLevel() >= 10)
            timeLimit = info->ScaleByDifficulty(timeLimit);
    // Has to follow the scaling, so that the timer starts from the limit really in force.
    timer = timeLimit;

    // 5.
    reservedValue = 0;
    reservedFlag = false;
    // Loading leaves the timer stopped at its full value.
    timerRunning = false;
}

void EnergyReceiver::SaveToXml(TiXmlElement& parent) const
{
    // Writes what LoadFromXml reads, under the same names. Width and height are not written.
    TiXmlElement* e = Xml::AddChild(&parent, "EnergyReceiver");
    Xml::WriteIntAsText(e, "cameraSens", cameraSens);
    TiXmlElement* position = Xml::AddChild(e, "Position");
    Xml::WriteIntAsText(position, "x", x);
    Xml::WriteIntAsText(position, "y", y);
    // "2147483647" reads back as 2^31 in a float, one past the int range.
    const double seconds = std::isfinite(initTime) ? std::clamp<double>(initTime, INT_MIN, INT_MAX) : 0.0;
    // The cast drops the fraction, so 90.7 is written as 90. Clamping is done in double because a
    // float cannot hold INT_MAX exactly, and casting a value outside the int range is undefined.
    Xml::WriteIntAsText(Xml::AddChild(e, "Timer"), "initTime", static_cast<int>(seconds));
    TiXmlElement* map = Xml::AddChild(e, "Map");
    // Top row first, the order in which LoadFromXml counts its lines.
    for (int j = height - 1; j >= 0; --j) {
        std::string line;
        for (int i = 0; i < width; ++i)
            // The low four bits: 255 (a character that was no digit) is "F".
            line += kHexDigits[cells[i * kMaxSide + j] & 15];
        // LinkEndChild takes ownership of the text node, so it must not be deleted here.
        Xml::AddChild(map, "Line")->LinkEndChild(new TiXmlText(line));
    }
}

// --- the state file ---

void EnergyReceiver::SaveState(FieldStateWriter& out) const
{
    // The order of these writes is the record's format, and it does not follow the order of the
    // members: y, timeLimit and x come after the cells, and height is far from width. A field
    // added, moved or resized here needs the same change in LoadState.
    out.WriteInt(width);
    for (float v : {uvRect.xStart, uvRect.xEnd, uvRect.yStart, uvRect.yEnd})
        out.WriteFloat(v);
    out.WriteInt(element);
    out.WriteBool(timerRunning);
    out.WriteFloat(timer);
    out.WriteFloat(elapsed);
    // The Water top offset goes before the Water one; LoadState takes them back as offsets[0..1]
    // and offsets[2..3].
    for (const IPoint& p : {waterTopOffset, waterOffset, airOffset}) {
        out.WriteInt(p.x);
        out.WriteInt(p.y);
    }
    out.WriteFloat(symbolPhase);
    // The whole array is written whatever the size of the receiver, which keeps the record's
    // length independent of width and height. LoadState expects 25 bytes here.
    out.WriteBytes(cells, sizeof cells);
    out.WriteInt(y);
    out.WriteFloat(timeLimit);
    out.WriteInt(x);
    out.WriteInt(height);
    for (int v : {drawRect.x, drawRect.y, drawRect.width, drawRect.height})
        out.WriteInt(v);
    out.WriteInt(cameraSens);
    out.WriteFloat(fadeTime);
    out.SaveStringToFile(name);
    out.WriteFloat(reservedValue);
    out.WriteBool(reservedFlag);
    out.WriteBool(activated);
}

bool EnergyReceiver::LoadState(FieldStateReader& in)
{
    // Everything is read into locals first and assigned only after all the checks, which is how a
    // damaged record leaves the receiver as it was.
    std::int32_t w = 0, h = 0, el = 0, px = 0, py = 0, sens = 0;
    float uv[4] = {}, readTimer = 0, readElapsed = 0, phase = 0, limit = 0, fade = 0, reserved = 0;
    bool running = false, flag = false, shown = false;
    std::int32_t offsets[6] = {};
    std::int32_t rect[4] = {};
    std::uint8_t readCells[25] = {};
    std::string readName;

    in.ReadInt(w);
    for (float& v : uv)
        in.ReadFloat(v);
    in.ReadInt(el);
    in.ReadBool(running);
    in.ReadFloat(readTimer);
    in.ReadFloat(readElapsed);
    for (std::int32_t& v : offsets)
        in.ReadInt(v);
    in.ReadFloat(phase);
    in.ReadBytes(readCells, sizeof readCells);
    in.ReadInt(py);
    in.ReadFloat(limit);
    in.ReadInt(px);
    in.ReadInt(h);
    for (std::int32_t& v : rect)
        in.ReadInt(v);
    in.ReadInt(sens);
    in.ReadFloat(fade);
    in.LoadStringFromFile(readName);
    in.ReadFloat(reserved);
    in.ReadBool(flag);
    in.ReadBool(shown);
    if (!in.Ok())
        return false;

    bool finite = true;
    // A NaN or an infinity would not go away by itself: elapsed and the phase are added to in each
    // Update, and SymbolFrame casts a value made from the phase to int.
    for (float v : {uv[0], uv[1], uv[2], uv[3], readTimer, readElapsed, phase, limit, fade, reserved})
        finite = finite && std::isfinite(v);
    const bool sizeOk = w >= 1 && w <= kMaxSide && h >= 1 && h <= kMaxSide;
    // The whole rectangle must lie on the board. At width 3 a px of kBoardSize - 2 is refused,
    // since its last column would be kBoardSize.
    const bool placeOk = sizeOk && OnBoard(px) && OnBoard(py) && OnBoard(px + w - 1) && OnBoard(py + h - 1);
    if (!finite || !placeOk || el < 0 || el > 3) {
        LogError("Damaged energy receiver record in the state file");
        // The bytes could be read but their values are unusable, so the reader is marked as failed
        // by hand.
        in.Fail();
        return false;
    }

    width = w;
    height = h;
    uvRect = FRect(uv[0], uv[1], uv[2], uv[3]);
    element = el;
    timerRunning = running;
    timer = readTimer;
    elapsed = readElapsed;
    waterTopOffset = IPoint(offsets[0], offsets[1]);
    waterOffset = IPoint(offsets[2], offsets[3]);
    airOffset = IPoint(offsets[4], offsets[5]);
    symbolPhase = phase;
    for (int i = 0; i < 25; ++i)
        cells[i] = readCells[i];
    y = py;
    timeLimit = limit;
    x = px;
    drawRect = IRect(rect[0], rect[1], rect[2], rect[3]);
    cameraSens = sens;
    fadeTime = fade;
    name = readName;
    reservedValue = reserved;
    reservedFlag = flag;
    activated = shown;
    // The record has no initTime; the limit in play comes back through timeLimit.
    initTime = 0;
    return true;
}

// --- geometry and effects ---

void EnergyReceiver::SetupGeometry()
{
    // Middles of four 176-pixel pictures in a 2 x 2 sheet, indexed by element and measured from
    // the sheet's left and top edges.
    static const IPoint kCentres[4] = {{110, 110}, {286, 110}, {110, 286}, {286, 286}};
    const IPoint centre = element >= 0 && element < 4 ? kCentres[element] : IPoint(0, 0);
    IRect allocated = receiverTexture ? receiverTexture->GetAllocatedRect() : IRect();
    // Before the atlas is read its size is unknown: the sheet's own 512.
    const float w = static_cast<float>(allocated.width > 0 ? allocated.width : 512);
    const float h = static_cast<float>(allocated.height > 0 ? allocated.height : 512);
    const float px = static_cast<float>(centre.x), py = static_cast<float>(centre.y);
    // Vertical coordinates are turned over, because the centres count from the top. For element 0
    // on a 512 sheet, u runs from 22/512 to 198/512 and v from 314/512 to 490/512.
    uvRect = FRect((px - 88) / w, (px + 88) / w, (h - py - 88) / h, (h - py + 88) / h);
    // Lies around the origin, so the matrix in force when Draw is called decides where the altar
    // appears.
    drawRect = IRect(-88, -88, 176, 176);
}

void EnergyReceiver::ClearAltarEffects()
{
    // The appear effect is not among these, so reloading the altar does not cut it short.
    for (EffectInstance* slot : {&altarEffect, &waterTopEffect, &airBackEffect, &airTop2Effect, &airTopEffect})
        slot->Stop();
}

void EnergyReceiver::LoadAltarSprites()
{
    // Stops all five slots first, because the new element may use fewer of them: going from Water
    // to Fire would otherwise leave the Water top effect running.
    ClearAltarEffects();
    altarEffect.position = FPoint(0, 0);
    EffectHolder::SetEffect("Altar_" + GetElementName(element), altarEffect);
    if (element == 3) {
        waterTopEffect.position = FPoint(3, -6);
        EffectHolder::SetEffect("Altar_WaterTop", waterTopEffect);
    } else if (element == 0) {
        for (EffectInstance* slot : {&airBackEffect, &airTop2Effect, &airTopEffect})
            slot->position = FPoint(0, 0);
        EffectHolder::SetEffect("Altar_AirBack_2", airBackEffect);
        EffectHolder::SetEffect("Altar_AirTop_2", airTop2Effect);
        EffectHolder::SetEffect("Altar_AirTop", airTopEffect);
    }
}

void EnergyReceiver::StartAppearEffect()
{
    static const char* kNames[4] = {"LCEffectAppearAir", "LCEffectAppearFire", "LCEffectAppearEarth",
                                    "LCEffectAppearWater"};
    // Done before the range check, so an element outside 0 .. 3 ends up with no appear effect
    // instead of the previous one.
    ClearAppearEffect();
    if (element >= 0 && element < 4)
        EffectHolder::SetEffect(kNames[element], appearEffect);
}

void EnergyReceiver::ClearAppearEffect() { appearEffect.Stop(); }

void EnergyReceiver::UpdateEffects(float dt)
{
    // Steps all six slots whatever the element is; Draw chooses which ones are shown.
    for (EffectInstance* slot :
         {&appearEffect, &altarEffect, &waterTopEffect, &airBackEffect, &airTop2Effect, &airTopEffect})
        slot->Update(dt);
}

// Before activation the phase goes round: 0.95 plus a step of 0.06 becomes 0.01. After activation
// the same step stops at 1 and stays there, which ends the symbol's animation and starts the fade.
void EnergyReceiver::Update(float dt)
{
    elapsed += dt;
    symbolPhase += dt * 0.6f;
    if (!activated)
        symbolPhase -= std::floor(symbolPhase);
    else if (symbolPhase > 1.0f)
        symbolPhase = 1.0f;
    UpdateEffects(dt);
    // The exact comparison works because the clamp above stores 1.0f itself. Draw uses the same
    // test to decide on fading, so the two must agree.
    if (activated && symbolPhase == 1.0f)
        fadeTime += dt * 2;
}

int EnergyReceiver::SymbolFrame() const
{
    // Fire and Earth run half a cycle apart from the others.
    const float c = symbolPhase + (element == 1 || element == 2 ? 0.5f : 0.0f);
    // Forty frames to a cycle: a phase of 0.25 gives frame 10, or 30 for Fire and Earth. At the
    // final phase of 1 these are frames 0 and 20.
    const int frame = static_cast<int>((c - std::floor(c)) * 40);
    // A tiny negative phase can round to a full 1 after the floor is taken away, which would give
    // frame 40, the first cell of the next row.
    return frame < 0 ? 0 : (frame > 39 ? 39 : frame);
}
