#pragma once

#include <cstdint>
#include <vector>

class Message;

// What the match-3 field counts for the achievements while a level runs.
// The field owns one, resets it at the start of every level, advances its
// clock while the level runs and keeps it in its state file.
struct FieldAchievements {
    // Cleared by a chain of fewer than 5 chips; "Lord" needs it at the end.
    bool longChainsOnly = true;
    // Clock values of the recently destroyed chains, oldest first.
    std::vector<float> chainTimes;
    // Seconds of play.
    float clock = 0.0f;

    // The most chain times a saved record may hold.
    static constexpr std::uint32_t kMaxChainTimes = 100000;

    void Reset();

    // Appends the binary form: the flag as one byte, the 32-bit count of chain
    // times, each as a 32-bit float, then the clock as a 32-bit float, all
    // little-endian.
    void Write(std::vector<std::uint8_t>& out) const;
    // Reads the binary form from [cursor, end) and moves the cursor past it.
    // False, with the record and the cursor left alone, when the data is short
    // or its count cannot fit in what is left; nothing is read past end.
    bool Read(const std::uint8_t*& cursor, const std::uint8_t* end);

    bool operator==(const FieldAchievements& other) const
    {
        return longChainsOnly == other.longChainsOnly && chainTimes == other.chainTimes && clock == other.clock;
    }
};

// Counts one field event message ("OnUseBonus", "AddHat", "OnKillStone",
// "OnKillIce", "OnLoseLife", "OnDestroySequence"; others do nothing) into the
// active profile's variables and achievements, and shows the plate of an
// achievement it raised once the game state's lock is let go.
void FieldAchievements_OnEvent(FieldAchievements& record, const Message& message);
