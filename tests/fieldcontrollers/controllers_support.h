#pragma once
// The field's real controller kinds installed on a bare field that the test
// lays out, with every sample the field plays kept.

#include <string>
#include <vector>

#include "field/play_support.h"
#include "game/field/FieldSounds.h"
#include "game/field/controllers/ChipRemovers.h"
#include "game/field/controllers/FieldControllerInstall.h"
#include "game/field/controllers/LineBonus.h"
#include "game/field/controllers/PiecesFly.h"
#include "game/field/controllers/SequenceDestroyer.h"

namespace kindtest {

class KindTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        InstallFieldControllers(FieldServices::Get());
        FieldSounds::SetListener([this](const std::string& name, float) { samples.push_back(name); });
        field->longChain[0] = 6;
        field->longChain[1] = 9;
        field->longChain[2] = 12;
        SetChipSet({1, 2, 3});
    }
    void TearDown() override
    {
        FieldSounds::SetListener(nullptr);
        PlayTest::TearDown();
    }

    int Played(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : samples)
            n += s == name;
        return n;
    }
    int Listed(const std::string& name) const
    {
        int n = 0;
        for (const GameFieldController* c : field->controllers)
            n += c->name == name;
        return n;
    }
    // One frame of the manager: attach, then update.
    static void Frame(float dt)
    {
        Core::kernel.AttachPending();
        Core::kernel.Update(dt);
    }
    // The destroyer as the field makes it: the chain is the field's while it is built.
    SequenceDestroyer* Destroy(const std::vector<IPoint>& cells)
    {
        field->chain = cells;
        auto* made = static_cast<SequenceDestroyer*>(
            field->CreateController(FieldServices::Get().controllers.SequenceDestroyer, cells, field.get()));
        field->chain.clear();
        return made;
    }

    std::vector<std::string> samples;
};

}  // namespace kindtest
