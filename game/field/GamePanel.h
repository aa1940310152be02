#pragma once
// The bonus slots of the game panel, "GamePanel.xml": where each of the four
// bonus indicators sits, its charge and the phase of its glow.

#include <array>
#include <string>

#include "foundation/IPoint.h"
#include "foundation/XmlDocument.h"

struct BonusSlot {
    int index = 0;
    IPoint position;
    int charge = 0;
    float phase = 0.0f;
};

class GamePanel {
public:
    static constexpr int kSlots = 4;

    // Every slot is reset (its phase drawn at random), then the positions of
    // the "Bonuses" / "Bonus" elements in order, each moved by `offset` (twice
    // the play area's offset on a wide window); after them every charge is 5.
    void Load(const IPoint& offset, const std::string& fileName = "GamePanel.xml");
    void Read(const TiXmlElement* root, const IPoint& offset, const std::string& fileName);

    std::array<BonusSlot, kSlots>& Slots() { return slots_; }
    const std::array<BonusSlot, kSlots>& Slots() const { return slots_; }

private:
    void Reset();

    std::array<BonusSlot, kSlots> slots_{};
};
