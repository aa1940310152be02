/*
 * Plays a field through its mouse handlers and keeps what the field asks for in return. SetUp
 * installs a sample listener and fills controller slots with recorders; Down, Move and Up then
 * feed the field, and what it starts ends up in samples, made and bonusAdds for the test to
 * compare. The recorders return idle controllers in place of the real effects. Input state and
 * listener are shared beyond one test, so TearDown has to release the buttons and drop the
 * listener.
 */
#pragma once
// The field played with scripted mouse steps: cells become screen points at
// scroll (0, 0), every controller creator the chain, the bonuses and the
// square pass use records its call, and every sample the field plays is kept.

#include <string>
#include <utility>
#include <vector>

#include "app/Input.h"
#include "game/field/FieldSounds.h"
#include "play_support.h"

namespace playtest {

struct PlayedSample {
    std::string name;
    float speed = 1;
};

class ChainTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        FieldSounds::SetListener([this](const std::string& name, float speed) { samples.push_back({name, speed}); });
        RecordCreators();
        RecordPlayCreators();
        field->longChain[0] = 6;
        field->longChain[1] = 9;
        field->longChain[2] = 12;
    }

    void TearDown() override
    {
        Core::Input::State().OnLeftUp();
        Core::Input::State().OnRightUp();
        // The listener holds this fixture's address, so leaving it set would have a later sample
        // written into a destroyed object.
        FieldSounds::SetListener(nullptr);
        PlayTest::TearDown();
    }

    // The balance values are read when the player file is loaded.
    static void ReloadBalance(GameInfo& info)
    {
        // A failed save leaves only this helper: Load is skipped, but the calling test runs on
        // with the old values.
        ASSERT_TRUE(info.Save());
        info.Load();
    }

    // The centre of the cell: (2, 3) becomes (110, 154).
    static IPoint Point(const IPoint& cell) { return IPoint(cell.x * 44 + 22, cell.y * 44 + 22); }

    void Down(const IPoint& cell)
    {
        // The button state changes before the field hears of the press, so that a handler asking
        // whether the button is held gets the right answer; Up keeps the same order.
        Core::Input::State().OnLeftDown();
        field->MouseDown(Point(cell));
    }
    void Move(const IPoint& cell) { field->MouseMove(Point(cell)); }
    void Up(const IPoint& cell)
    {
        Core::Input::State().OnLeftUp();
        field->MouseUp(Point(cell));
    }
    void Click(const IPoint& cell)
    {
        Down(cell);
        Up(cell);
    }
    // Press on the first cell, move over the others, release on the last.
    void Drag(const std::vector<IPoint>& cells)
    {
        // The list needs at least one cell, as front and back are undefined on an empty one. A
        // single cell makes a plain click.
        Down(cells.front());
        for (std::size_t i = 1; i < cells.size(); ++i)
            Move(cells[i]);
        Up(cells.back());
    }

    int Played(const std::string& name) const
    {
        int n = 0;
        for (const PlayedSample& s : samples)
            n += s.name == name;
        return n;
    }
    std::vector<std::string> SampleNames() const
    {
        std::vector<std::string> names;
        for (const PlayedSample& s : samples)
            names.push_back(s.name);
        return names;
    }

    void RecordPlayCreators()
    {
        FieldControllerCreators& make = FieldServices::Get().controllers;
        const auto idle = [](const char* kind, GameField* f) {
            return std::unique_ptr<GameFieldController>(new IdleController(kind, f));
        };
        make.SequenceDestroyer = [this, idle](const std::vector<IPoint>& cells, GameField* f) {
            made.push_back({"SequenceDestroyer", 0, 0, 0, 0, false, cells});
            return idle("SequenceDestroyer", f);
        };
        make.DelaySendMessage = [this, idle](const std::string& layer, const std::string& widget, const Message& m,
                                             float delay, GameField* f) {
            made.push_back({"DelaySendMessage:" + layer + "/" + widget + "/" + m.getPublisher(), 0, 0, 0, delay, false, {}});
            return idle("DelaySendMessage", f);
        };
        make.ShowLongChainText = [this, idle](GameField* f, int kind, float start, int x, int y) {
            made.push_back({"ShowLongChainText", kind, x, y, start, false, {}});
            return idle("ShowLongChainText", f);
        };
        make.ChipRemover = [this, idle](float x, float y, float, int chip, float delay, const std::string& effect, float,
                                        GameField* f) {
            // Pixels are turned back into cells by dividing by 44, which drops the remainder: 88
            // and 110 both give column 2.
            made.push_back({"ChipRemover:" + effect, chip, static_cast<int>(x) / 44, static_cast<int>(y) / 44, delay,
                            false, {}});
            // The controller answers to ChipFire, while the record is kept under ChipRemover and
            // the effect; look-ups by controller name need the first, checks of made the second.
            return idle("ChipFire", f);
        };
        make.ChipExplodeRemover = [this, idle](const IPoint& cell, float, float, float, float, float, GameField* f) {
            made.push_back({"ChipExplodeRemover", 0, cell.x, cell.y, 0, false, {}});
            return idle("ChipExplodeRemover", f);
        };
        make.ChipPiecesFly = [this, idle](float x, float y, const std::string& picture, const Color&, GameField* f,
                                          float, float speed, int, int) {
            made.push_back({"ChipPiecesFly:" + picture, 0, static_cast<int>(x) / 44, static_cast<int>(y) / 44, speed,
                            false, {}});
            return idle("ChipPiecesFly", f);
        };
        make.PiecesFly = [this, idle](float x, float y, const std::string& picture, const Color&, GameField* f) {
            made.push_back({"PiecesFly:" + picture, 0, static_cast<int>(x) / 44, static_cast<int>(y) / 44, 0, false, {}});
            return idle("PiecesFly", f);
        };
        make.LineBonus = [this, idle](int range, GameField* f, int a, int b, int col, int row,
                                      const std::vector<LineBonusDirection>& directions) {
            MadeController m{"LineBonus", range, col, row, 0, false, {}};
            m.cells.push_back(IPoint(a, b));
            // The first cell holds a and b, and each later one packs a direction: x is dx x 100 +
            // dy, y the effect. So dx -1, dy 0, effect 9 becomes (-100, 9), and dx 1, dy -1 gives
            // x = 99.
            for (const LineBonusDirection& d : directions)
                m.cells.push_back(IPoint(d.dx * 100 + d.dy, d.effect));
            made.push_back(m);
            return idle("LineBonus", f);
        };
        make.IBonusAdding = [this, idle](int bonus, float from, float to, GameField* f) {
            // The slot used elsewhere for a delay carries the target value here, and the flag
            // tells whether filling began at 0; bonusAdds keeps both ends.
            made.push_back({"IBonusAdding", bonus, 0, 0, to, from == 0, {}});
            bonusAdds.push_back({from, to});
            return idle("IBonusAdding", f);
        };
        make.SwapChip = [this, idle](float delay, float duration, GameField* f, const IPoint& a, const IPoint& b,
                                     const FPoint&) {
            made.push_back({"SwapChip", 0, 0, 0, delay + duration, false, {a, b}});
            return idle("SwapChip", f);
        };
        make.BonusChipLighter = [this, idle](GameField* f, int bonus) {
            made.push_back({"BonusChipLighter", bonus, 0, 0, 0, false, {}});
            return idle("BonusChipLighter", f);
        };
    }

    std::vector<PlayedSample> samples;
    std::vector<std::pair<float, float>> bonusAdds;
};

}  // namespace playtest
