// The field's state file on a small level with the real controller kinds:
// a file is restored whole or refused with a reason; what was restored has
// its squares on the board, one each, its live parts in the grid where the
// grid names them, and writes a file that is restored again.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/controllers/FieldControllerInstall.h"
#include "gui/ControllerManager.h"
#include "MM/Manager.h"

namespace {

const char* const kLevel = R"(<Level name="s">
  <Chips><Chip n="1"/><Chip n="2"/><Chip n="3"/><Chip n="4"/></Chips>
  <PosLevel x="1" y="1"/>
  <Line>0000</Line>
  <Line>e000</Line>
  <RecArrowSquares><Square x="6" y="1"/></RecArrowSquares>
  <EnergyReceivers><EnergyReceiver><Position x="5" y="1"/></EnergyReceiver></EnergyReceivers>
</Level>)";

// A receiver whose record is its rectangle.
class SmallReceiver : public FieldReceiver {
public:
    void LoadFromXml(const rapidxml::xml_node<char>&) override { x = 5, y = 1, width = 1, height = 2, OpenAllSides(); }
    void SaveToXml(TiXmlElement&) const override {}
    void SaveState(FieldStateWriter& out) const override
    {
        out.WriteInt(x);
        out.WriteInt(y);
        out.WriteInt(width);
        out.WriteInt(height);
    }
    bool LoadState(FieldStateReader& in) override
    {
        int r[4] = {};
        for (int& value : r)
            in.ReadInt(value, 0);
        if (!in.Ok() || r[0] < 0 || r[0] >= 200 || r[1] < 0 || r[1] >= 200 || r[2] < 1 || r[2] > 5 || r[3] < 1 ||
            r[3] > 5)
            return false;
        x = r[0], y = r[1], width = r[2], height = r[3];
        OpenAllSides();
        return true;
    }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}
};

GameField& Field()
{
    static GameField* field = [] {
        InstallFieldControllers(FieldServices::Get());
        FieldServices::Get().EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new SmallReceiver); };
        // No sound device: the sound library's own start-up is not clean
        // under the guard-page allocator.
        MM::Manager::Instance().Shutdown();
        fuzz::WriteWorkFile("placeholder", "");
        std::filesystem::create_directories("Levels");
        fuzz::WriteWorkFile("Levels/s.xml", kLevel);
        auto* made = new GameField("GameField");
        made->bonusIndicators.resize(4);
        return made;
    }();
    return *field;
}

void CheckRestored(GameField& field)
{
    std::set<std::pair<int, int>> cells;
    for (const Square& square : field.squares) {
        FUZZ_CHECK(square.col >= 0 && square.col < GameField::kBoardSize);
        FUZZ_CHECK(square.row >= 0 && square.row < GameField::kBoardSize);
        FUZZ_CHECK(cells.insert({square.col, square.row}).second);
        FUZZ_CHECK(field.GetSquare(square.col, square.row) == &square);
    }
    int alive = 0;
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        const EnergyPart& part = field.energyParts.parts[static_cast<std::size_t>(i)];
        FUZZ_CHECK(part.poolIndex == i);
        if (!part.alive)
            continue;
        ++alive;
        FUZZ_CHECK(part.layer == 0 || part.layer == 1);
        FUZZ_CHECK(field.energyGrid.Inside(part.subX, part.subY));
    }
    FUZZ_CHECK(alive == field.energyParts.liveCount);
    FUZZ_CHECK(field.receivers.size() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GameField& field = Field();
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    std::string failure;
    if (!field.LoadState(in, failure)) {
        FUZZ_CHECK(!failure.empty());
        Core::kernel.Clear();
        return 0;
    }
    CheckRestored(field);
    // A few frames of the restored energy and controllers.
    field.paused = false;
    for (int frame = 0; frame < 3; ++frame) {
        field.UpdateEnergyFlow(0.05f);
        Core::kernel.Update(0.05f);
    }
    std::vector<std::uint8_t> written;
    FieldStateWriter out(written);
    FUZZ_CHECK(field.SaveState(out));
    FieldStateReader again(written);
    FUZZ_CHECK(field.LoadState(again, failure));
    CheckRestored(field);
    Core::kernel.Clear();
    return 0;
}
