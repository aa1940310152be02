#pragma once
// The book's letter tests: the widget kit's headless device and working
// folder, fonts of known metrics under the titles' names, the title panel,
// and a game state with one player.

#include "game_widgets/kit_support.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "game/state/GameInfo.h"
#include "gui/MessageManagerImpl.h"
#include "render/RenderDeviceImpl.h"
#include "support/PropertyTexts.h"
#include "support/TestFont.h"

namespace booktest {

// Every letter and digit 10 wide, a space 5: "BookLevelName" 45 high (with "-"),
// "LoseLifeText" 30, "T" 20.
constexpr int kLetter = 10;

class BookTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        testsupport::LoadTestFont("BookLevelName", 45, kLetter, 5, {'-'});
        testsupport::LoadTestFont("LoseLifeText", 30, kLetter, 5);
        testsupport::LoadTestFont("T", 20, kLetter, 5);
        AddPicture("StartTextSpot", 64, 32);
        Core::resourceManager.UploadGroup("stock");
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(dir_.Path());
        info_->AddNewPlayer("Anna");
        info_->setActivePlayer("Anna");
    }
    void TearDown() override
    {
        info_.reset();
        KitTest::TearDown();
    }
    void Clear(uint32_t colour = 0xFF000000u)
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, colour);
        Render::device->EnableTexturing(true);
    }
    // The messages queued since the last call, by publisher.
    static std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> publishers;
        Message message;
        while (Core::messageManager.TryPopMessage(message))
            publishers.push_back(message.getPublisher());
        return publishers;
    }

    std::unique_ptr<GameInfo> info_;
    // The card texts show the player's values, as in the game.
    testsupport::PropertyTexts propertyTexts_;
};

}  // namespace booktest
