#pragma once
// A bare field with the barriers installed: the test lays the board, reads a
// "Barriers" element into it and fills sensor squares with energy counts.

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "field/play_support.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldState.h"
#include "game/field/FieldView.h"
#include "game/field/features/Barriers.h"

namespace barrierstest {

class BarriersTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        auto made = std::make_unique<Barriers>(field.get());
        barriers = made.get();
        field->features[GameField::kBarriers] = std::move(made);
        FieldViewRect = IRect(0, 0, 800, 600);
        field->scroll = FPoint(0, 0);
        FieldSounds::SetListener([this](const std::string& name, float) { samples.push_back(name); });
    }
    void TearDown() override
    {
        FieldSounds::SetListener(nullptr);
        PlayTest::TearDown();
    }

    // The element inside a level root, read as the level reader does.
    void Read(const std::string& element)
    {
        text_.assign(element.begin(), element.end());
        text_.push_back('\0');
        document_.clear();
        document_.parse<0>(text_.data());
        barriers->ReadLevel(document_);
    }

    // A 12 x 8 board with one barrier: stone at (4, 4), sensor 0 at (1, 1),
    // sensor 1 at (8, 1).
    void OneBarrier(const std::string& row = "000000000000")
    {
        Lay(std::vector<std::string>(8, row));
        Read("<Barriers><Barrier><Stone x=\"4\" y=\"4\"/><Sensor x=\"1\" y=\"1\"/><Sensor x=\"8\" y=\"1\"/>"
             "</Barrier></Barriers>");
    }

    std::vector<std::uint8_t> Saved() const
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        EXPECT_TRUE(barriers->SaveState(out));
        return bytes;
    }
    bool Load(const std::vector<std::uint8_t>& bytes)
    {
        FieldStateReader in(bytes);
        return barriers->LoadState(in);
    }

    const Barrier& B(int index) const { return *barriers->Items()[static_cast<std::size_t>(index)]; }
    BarrierSensor& SensorOf(int index, int k) { return *barriers->GetBarrier(index)->sensors[k]; }
    BarrierStone& StoneOf(int index) { return *barriers->GetBarrier(index)->stone; }

    // Steps of dt until the condition holds or the time runs out; the time taken.
    template <class Done>
    float RunUntil(Done done, float limit, float dt = 0.01f)
    {
        float t = 0;
        while (!done() && t < limit) {
            barriers->Update(dt);
            t += dt;
        }
        return t;
    }

    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : samples)
            n += s == name;
        return n;
    }

    Barriers* barriers = nullptr;
    std::vector<std::string> samples;

private:
    std::vector<char> text_;
    rapidxml::xml_document<char> document_;
};

}  // namespace barrierstest
