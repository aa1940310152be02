#pragma once
// A bare field on small boards that the tests lay out, in a working folder
// and a log of the test's own, with doubles that record what the field hands
// to its task queue and its controller creators.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Random.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/GameFieldController.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace playtest {

// A controller that runs until it is ended.
class IdleController : public GameFieldController {
public:
    IdleController(const std::string& name, GameField* field) : GameFieldController(name, 1, field) {}
    void Update(float dt) override { time += dt; }
    bool IsFinished() override { return false; }
};

// Records the queue's calls; the running task's name is set by the test.
class RecordingQueue : public FieldTaskQueue {
public:
    void LoadTasks(const std::string&) override {}
    void SetGameField(GameField*) override {}
    void AcceptMessage(const Message& message) override { accepted.push_back(message.getPublisher()); }
    GameTask* QueueTask(const std::string&, const std::string& name) override
    {
        queued.push_back(name);
        // A token the field only hands back to SendToTask.
        return reinterpret_cast<GameTask*>(&queued);
    }
    void SendToTask(GameTask*, const Message& message) override { accepted.push_back(message.getPublisher()); }
    void AddFinishMessageToLastTask(const Message& message) override { finishMessages.push_back(message.getPublisher()); }
    bool MouseClick(const IPoint&) override { return false; }
    void MouseMove(const IPoint&) override {}
    void MouseUp(const IPoint&) override {}
    void Update(float) override {}
    void DrawShades() override {}
    void DrawDebug() override {}
    std::string GetActiveTaskName() const override { return activeTask; }
    bool IsActiveTaskPausingField() const override { return false; }

    std::vector<std::string> accepted;
    std::vector<std::string> queued;
    std::vector<std::string> finishMessages;
    std::string activeTask;
};

// A receiver with its rectangle and masks set by the test.
class PlainReceiver : public FieldReceiver {
public:
    PlainReceiver(int col, int row, int w, int h)
    {
        x = col;
        y = row;
        width = w;
        height = h;
        for (std::uint8_t& cell : cells)
            cell = 15;
    }
    void LoadFromXml(const rapidxml::xml_node<char>&) override {}
    void SaveToXml(TiXmlElement&) const override {}
    void SaveState(FieldStateWriter&) const override {}
    bool LoadState(FieldStateReader&) override { return true; }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}
};

struct MadeController {
    std::string kind;
    int chip = 0;
    int col = 0, row = 0;
    float delay = 0;
    bool flag = false;
    std::vector<IPoint> cells;
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(work_.Path());
        std::filesystem::create_directories(work_ / "logs");
        Log::Instance().Open(work_ / "logs/log.htm", true);
        FieldServices::Get() = FieldServices();
        Core::kernel.Clear();
        math::SeedRand(1);
        field = std::make_unique<GameField>("GameField");
        field->energyFlowRate = 1;
        auto queue = std::make_unique<RecordingQueue>();
        tasks = queue.get();
        field->taskQueue = std::move(queue);
    }

    void TearDown() override
    {
        Core::kernel.Clear();
        field.reset();
        FieldServices::Get() = FieldServices();
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
    }

    // Rows from the top one down; the last string is row 0. '.' is no
    // square, '0' .. '3' plain squares of that earth, 'e' the source, 'A' ..
    // 'H' chips of kinds 1 .. 8, 'i' an iced chip of kind 1, 'x' a square
    // that holds no chip.
    void Lay(const std::vector<std::string>& rows)
    {
        field->squares.clear();
        field->energySource = IPoint(-1, -1);
        const int height = static_cast<int>(rows.size());
        for (int r = 0; r < height; ++r) {
            const std::string& line = rows[static_cast<std::size_t>(height - 1 - r)];
            for (int c = 0; c < static_cast<int>(line.size()); ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                if (ch == '.')
                    continue;
                Square square(c, r);
                if (ch >= '0' && ch <= '3')
                    square.earth = ch - '0';
                else if (ch == 'e')
                    field->energySource = IPoint(c, r);
                else if (ch >= 'A' && ch <= 'H')
                    square.chip = ch - 'A' + 1;
                else if (ch == 'i') {
                    square.chip = 1;
                    square.ice = 1;
                } else if (ch == 'x')
                    square.noChip = true;
                field->squares.push_back(square);
            }
        }
        field->RebuildBoard();
    }

    void SetChipSet(const std::vector<int>& ids)
    {
        field->chipSet.count = static_cast<int>(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            field->chipSet.ids[i] = ids[i];
    }

    Square& At(int col, int row) { return *field->WritableSquare(col, row); }

    // Every creator the move search and the source opener use records its
    // call and makes an idle controller.
    void RecordCreators()
    {
        FieldControllerCreators& make = FieldServices::Get().controllers;
        make.DelayDestroySquare = [this](float delay, GameField* f, bool pieces, int col, int row) {
            made.push_back({"DelayDestroySquare", 0, col, row, delay, pieces, {}});
            return std::unique_ptr<GameFieldController>(new IdleController("DelayDestroySquare", f));
        };
        make.ReshuffleChipNew = [this](int chip, GameField* f, float delay, int col, int row) {
            made.push_back({"ReshuffleChipNew", chip, col, row, delay, false, {}});
            return std::unique_ptr<GameFieldController>(new IdleController("ReshuffleChipNew", f));
        };
        make.ShowMaybeMove = [this](const std::vector<IPoint>& cells, GameField* f, bool autoEnd) {
            made.push_back({"ShowMaybeMove", 0, 0, 0, 0, autoEnd, cells});
            return std::unique_ptr<GameFieldController>(new IdleController("ShowMaybeMove", f));
        };
        make.ShowNoMovesReshuffle = [this](GameField* f) {
            made.push_back({"ShowNoMovesReshuffle", 0, 0, 0, 0, false, {}});
            return std::unique_ptr<GameFieldController>(new IdleController("ShowNoMovesReshuffle", f));
        };
    }

    int MadeCount(const std::string& kind) const
    {
        int n = 0;
        for (const MadeController& m : made)
            n += m.kind == kind;
        return n;
    }

    // A game state with one player at the level, the level table read from
    // the sample's "LevelMap.xml" copied into the working folder.
    std::unique_ptr<GameInfo> MakeInfo(int level) const
    {
        std::filesystem::create_directories(work_ / "save");
        std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/LevelMap.xml", work_ / "LevelMap.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        auto info = std::make_unique<GameInfo>();
        info->SetSaveFolder(work_ / "save");
        info->AddNewPlayer("Anna");
        info->setActivePlayer("Anna");
        info->LoadLevelMaps();
        info->SetLevel(level);
        return info;
    }

    std::string LogText() const { return testsupport::ReadFile(work_ / "logs/log.htm"); }

    testsupport::TempFolder work_{"vantorel-play-"};
    std::filesystem::path saved_;
    std::unique_ptr<GameField> field;
    RecordingQueue* tasks = nullptr;
    std::vector<MadeController> made;
};

}  // namespace playtest
