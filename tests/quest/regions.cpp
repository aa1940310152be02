// Quest actions and regions on a small level: the action timings, the run
// conditions, the list's end, clicks with and without split items, hover
// feedback and the tooltip, the lookups and the records.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/Input.h"
#include "foundation/Message.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestAction.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/state/GameInfo.h"
#include "support/TempFolder.h"
#include "game/widgets/MessageReceiver.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/MessageManagerImpl.h"
#include "quest_fixture.h"

namespace {

using questtest::QuestTest;

// A receiver that records its texts.
class Probe : public MessageReceiver {
public:
    // The name is what a message action's objectId has to match. The log is held by reference, so
    // declare the vector before the probe.
    explicit Probe(std::vector<std::string>& log) : MessageReceiver(std::string("probe")), log_(log) {}
    void Receive(std::string text) override { log_.push_back(text); }

private:
    std::vector<std::string>& log_;
};

// Builds a small level for each test: Load turns object text into descriptors, then items, split
// items and regions, each made from the ones before, and reads the actions last. Screen messages
// end up in screenLog_ and cursor changes in cursorModes_, so tests can check what a region
// reported as well as its state.
class RegionTest : public QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        OpenQuestLayer();
        // The message queue is shared by the whole process; messages left by an earlier test would
        // otherwise be popped by this one.
        Core::messageManager.ClearAll();
        // The lambda holds this fixture's address, so TearDown has to take the hook out before the
        // fixture is gone.
        Quest::SetCursorModeHook([this](int mode) { cursorModes_.push_back(mode); });
    }

    void TearDown() override
    {
        // Reverse order of building: the regions were given references to the split items and
        // items, and the split items to the items. All go while the hook and the GUI layer are
        // still in place.
        regions_.reset();
        splits_.reset();
        items_.reset();
        Quest::SetCursorModeHook(nullptr);
        SetLayerOffsetSource(nullptr);
        QuestTest::TearDown();
    }

    // Outline regions "door" (and "alt", overlapping it) over the 64 x 64
    // square with its opaque centre, the picture "pic", a split item "key"
    // of one piece, then the actions file's body.
    void Load(const std::string& actions, const std::string& extraObjects = "")
    {
        // "door" and "alt" lie on the same spot, so tests can see which of the two wins. Only
        // "alt" has noGears, which makes the two distinguishable by cursor mode as well.
        const std::string objects =
            "<objects>" + Picture("door_pic", "q66square", 400, 300, "", "regionId='door' type='outline'") +
            Picture("alt_pic", "q66square", 400, 300, "", "regionId='alt' type='outline' noGears='1'") +
            Picture("pic", "q66small", 100, 100) + Picture("key", "q66large", 600, 100, "", "superItem='key'") +
            Picture("key0", "q66small", 700, 100, "", "splitItemId='key'") + extraObjects + "</objects>";
        TiXmlDocument document;
        ASSERT_TRUE(Xml::ParsePaddedText(document, objects));
        descriptors_.Build(document.RootElement(), "auto_Air_");
        // The order is fixed by the constructors: each object takes the ones before it by
        // reference, so none of them may be replaced while a later one is still in use.
        items_ = std::make_unique<QuestItemSet>(descriptors_);
        splits_ = std::make_unique<QuestSplitItemList>(descriptors_, *items_);
        regions_ = std::make_unique<QuestRegions>(descriptors_, *items_, *splits_);
        // The relative name works because SetUp changed the directory and LoadPictures created
        // QuestLevels. Each Load overwrites the file, and the stream closes before ReadActionsFile
        // opens it.
        std::ofstream("QuestLevels/Actions.xml", std::ios::binary)
            << "<actions>" << defaults_ << actions << "</actions>";
        ASSERT_TRUE(regions_->ReadActionsFile("QuestLevels/Actions.xml"));
    }

    // Dereferences the result unchecked, and FindRegion returns null for an unknown id, so use it
    // only for regions that the level has.
    QuestRegion& Region(const std::string& id) { return *regions_->FindRegion(id); }
    // Works only for regions that were given actions in the file; "door" has no list when its
    // element is left out.
    QuestActions& ActionsOf(const std::string& id) { return *Region(id).GetActions(); }
    int PicAlpha() { return items_->Find("pic")->GetDescriptor()->GetAlpha(); }

    // Hides the base fixture's vector of the same name. Parse still fills that one, while Load
    // fills this list.
    QuestItemDescriptorList descriptors_;
    std::unique_ptr<QuestItemSet> items_;
    std::unique_ptr<QuestSplitItemList> splits_;
    std::unique_ptr<QuestRegions> regions_;
    std::vector<int> cursorModes_;
    // Values for actions that give no start or duration of their own. A test that wants others has
    // to assign this before calling Load.
    std::string defaults_ = "<defaultAction start='0' duration='0'/>";
};

// With start 2 and duration 1 the alpha follows (t - 2) * 255: 0 at 2.0, 127.5 rounded to 128 at
// 2.5, and 255 at 3.0. At exactly 3.0 the list still runs; it ends at the next step, 3.5.
TEST_F(RegionTest, AShowRunsFromItsStartToTheFirstTimePastItsEnd)
{
    Load("<region id='door'><action type='show' objectId='pic' start='2' duration='1'/></region>");
    QuestActions& list = ActionsOf("door");
    QuestObject& pic = *items_->Find("pic");
    list.Start();
    struct Frame {
        float t;
        bool active;
        int alpha;  // -1: untouched
        bool running;
    };
    const Frame frames[] = {{0.5f, false, -1, true}, {1.5f, false, -1, true}, {2.0f, true, 0, true},
                            {2.5f, true, 128, true}, {3.0f, true, 255, true}, {3.5f, false, 255, false}};
    // A marker that is neither the show's first alpha, 0, nor its last, 255, so an action touching
    // the picture before its start would be noticed.
    items_->Find("pic")->GetDescriptor()->SetAlpha(77);
    for (const Frame& f : frames) {
        // Advances in half-second steps up to the frame's time; the small tolerance keeps rounding
        // from adding one step too many.
        while (list.GetTime() < f.t - 1e-4f)
            list.Update(0.5f);
        EXPECT_EQ(pic.IsActive(), f.active) << f.t;
        EXPECT_EQ(PicAlpha(), f.alpha < 0 ? 77 : f.alpha) << f.t;
        EXPECT_EQ(list.IsRunning(), f.running) << f.t;
    }
    EXPECT_TRUE(items_->Find("pic")->IsVisible());
    EXPECT_EQ(cursorModes_, std::vector<int>{0});
}

// Both actions start at 1 and have no duration. At time 1.0 nothing has changed, at 1.5 both
// targets are enabled while the list still runs, and only at 2.0 is the list done.
TEST_F(RegionTest, EnablingTakesEffectOneFrameBeforeItReportsFinished)
{
    Load("<region id='door'><action type='enable' regionId='alt' start='1'/>"
         "<action type='enableitem' itemId='pic' start='1'/></region>");
    EXPECT_FALSE(items_->Find("pic")->IsEnabled());  // cleared at load
    Region("alt").SetEnabled(false);
    QuestActions& list = ActionsOf("door");
    list.Start();
    list.Update(1.0f);
    EXPECT_FALSE(Region("alt").IsEnabled());
    list.Update(0.5f);
    EXPECT_TRUE(Region("alt").IsEnabled());
    EXPECT_TRUE(items_->Find("pic")->IsEnabled());
    EXPECT_TRUE(list.IsRunning());
    list.Update(0.5f);
    EXPECT_FALSE(list.IsRunning());
}

// Twenty half-second steps reach time 10, far past the start at 0.5. The message still goes out a
// single time, and the action keeps its list running.
TEST_F(RegionTest, ShowFaerieIsSentOnceAndNeverFinishes)
{
    Load("<region id='door'><action type='showfaerie' faerie='water' start='0.5'/></region>");
    QuestActions& list = ActionsOf("door");
    list.Start();
    for (int i = 0; i < 20; ++i)
        list.Update(0.5f);
    EXPECT_TRUE(list.IsRunning());
    EXPECT_EQ(std::count(screenLog_.begin(), screenLog_.end(), "ShowFaerie:water"), 1);
}

TEST_F(RegionTest, ASecondShowOnAnActiveObjectAndAnUnmetConditionDoNothing)
{
    Load("<region id='door'><action type='show' objectId='pic' start='0' duration='2'/>"
         "<action type='show' objectId='pic' start='0.5' duration='0.5'/></region>"
         "<region id='alt'><action type='hide' objectId='pic' ifRegionUsed='door' duration='1'/></region>");
    QuestActions& list = ActionsOf("door");
    list.Start();
    // At 0.75 the first show stands at 0.75 / 2 = 0.375, and 0.375 * 255 = 95.6 rounds to 96. The
    // second would stand at 0.25 / 0.5 = 0.5 and give 128, so the value tells which one is in
    // charge.
    list.Update(0.75f);
    EXPECT_EQ(PicAlpha(), 96);  // the first's 0.375, not the second's 0.5
    list.Update(0.5f);          // past the second's end: it quits, the first goes on
    // The list keeps the file's order, so front is the two-second show and back the short one. At
    // time 1.25 state 2 is a finished action and state 1 a running one.
    const auto& actions = list.Actions();
    EXPECT_EQ(actions.back()->GetState(), 2);
    EXPECT_EQ(actions.front()->GetState(), 1);
    EXPECT_TRUE(items_->Find("pic")->IsActive());

    // "door" is still enabled: the hide counts as done and touches nothing.
    QuestActions& hide = ActionsOf("alt");
    // Puts the picture into a known state, inactive and fully opaque, so the checks below would
    // notice if the hide touched it.
    items_->Find("pic")->Deactivate(true);
    items_->Find("pic")->SetAlpha(1.0f);
    hide.Start();
    hide.Update(0.1f);
    EXPECT_FALSE(hide.IsRunning());
    EXPECT_EQ(PicAlpha(), 255);
    EXPECT_FALSE(items_->Find("pic")->IsActive());
}

TEST_F(RegionTest, AMessageGoesOutOnceAcrossRestartsAndQueuedMessagesCarryTheirPoint)
{
    // Declared before the probe, which keeps a reference to it.
    std::vector<std::string> received;
    Probe probe(received);
    Load("<region id='door'><action type='message' objectId='probe' message='open' start='0.5'/>"
         "<action type='messageToWiget' message='Shake' start='0.5'><point x='3' y='4'/></action></region>");
    QuestActions& list = ActionsOf("door");
    list.Start();
    list.Update(0.5f);  // not strictly after the start
    EXPECT_TRUE(received.empty());
    list.Update(0.1f);
    list.Update(0.1f);
    EXPECT_FALSE(list.IsRunning());
    // The restart runs well past 0.5 again, to time 2, yet neither the receiver nor the queue gets
    // a second message.
    list.Start();
    list.Update(1.0f);
    list.Update(1.0f);
    EXPECT_EQ(received, std::vector<std::string>{"open"});
    Message queued;
    ASSERT_TRUE(Core::messageManager.TryPopMessage(queued));
    EXPECT_EQ(queued.getPublisher(), "Shake");
    EXPECT_EQ(queued.getVariables().getPoint("point").x, 3);
    EXPECT_FALSE(Core::messageManager.TryPopMessage(queued));
}

// The default duration of 5 fills in GetDuration but does not make a sound gradual; only a
// duration on the element itself does, as with 'b'.
TEST_F(RegionTest, SoundSettingsComeFromTheElementItself)
{
    defaults_ = "<defaultAction start='0' duration='5'/>";
    Load("<region id='door'><action type='sound' soundId='a'/><action type='sound' soundId='b' duration='2'/>"
         "<action type='sound' soundId='c' cycle=''/><action type='Sound' soundId='d'/></region>");
    const auto& actions = ActionsOf("door").Actions();
    auto it = actions.begin();
    EXPECT_EQ((*it)->GetText(), "");
    EXPECT_EQ((*it)->GetDuration(), 5.0f);
    ++it;
    EXPECT_EQ((*it)->GetText(), "gradually");
    EXPECT_EQ((*it)->GetChannel(), -1);
    ++it;
    // The cycle attribute is empty, so its presence alone changes the channel from -1 to -1000.
    EXPECT_EQ((*it)->GetChannel(), -1000);
    ++it;
    // Type names are case-sensitive: 'Sound' with a capital is not the sound action.
    EXPECT_EQ((*it)->GetType(), ActionOther);
    // Without a device nothing plays; a sound still finishes as it starts.
    QuestActions& list = ActionsOf("door");
    // Sound 'a' has a duration of 5, but after 0.1 seconds it is already in state 2, so the
    // duration does not hold the list up.
    list.Start();
    list.Update(0.1f);
    EXPECT_FALSE(list.IsRunning());
    EXPECT_EQ(actions.front()->GetState(), 2);
}

// A click on "alt" is reported and returns true, but with no actions to run the region stays
// enabled for further clicks. The fake region also returns true and stays enabled, without
// reporting anything.
TEST_F(RegionTest, ARegionWithoutActionsStaysUsableAndAFakeOneTakesClicksUnused)
{
    Load("", Picture("fake_pic", "q66square", 100, 500, "", "regionId='fake' type='outline' fake=''"));
    EXPECT_TRUE(regions_->Click(IPoint(400, 300), nullptr));
    EXPECT_EQ(screenLog_, std::vector<std::string>{"RegionFound:alt"});  // "alt" sorts first
    EXPECT_TRUE(Region("alt").IsEnabled());

    screenLog_.clear();
    EXPECT_TRUE(regions_->Click(IPoint(100, 500), nullptr));
    EXPECT_TRUE(screenLog_.empty());
    EXPECT_TRUE(Region("fake").IsEnabled());
    // 20 pixels left of the centre is inside the 64-pixel picture, which reaches 32 to each side,
    // but outside its opaque part, which reaches 16.
    EXPECT_FALSE(regions_->Click(IPoint(380, 300), nullptr));  // transparent border
}

TEST_F(RegionTest, ARegionNeedingASplitItemTakesOnlyThatItemAndLimitsClickEvents)
{
    Load("<region id='door'><actionSplitItem splitItemId='key' keepAfterUse='' hideTime='0.3' delayTime='1'/>"
         "<action type='show' objectId='pic'/></region>");
    // "alt" covers the same spot and sorts first, so it would take the clicks meant for "door".
    Region("alt").SetEnabled(false);
    QuestRegion& door = Region("door");
    EXPECT_EQ(door.GetSplitItem(), splits_->Find("key"));
    EXPECT_FALSE(door.HidesSplitItem());
    EXPECT_FLOAT_EQ(door.GetDelayTime(), 1.0f);

    // The cooldown climbs by one a second from -2, so 2.1 seconds are enough to pass zero and let
    // the next click send an event. One second after that event it stands at -1, and the click
    // sends nothing and leaves it there.
    regions_->Update(2.1f);
    EXPECT_FALSE(regions_->Click(IPoint(400, 300), nullptr));
    EXPECT_EQ(door.GetClickCooldown(), -2.0f);  // an event went out
    regions_->Update(1.0f);
    EXPECT_FALSE(regions_->Click(IPoint(400, 300), nullptr));
    EXPECT_FLOAT_EQ(door.GetClickCooldown(), -1.0f);  // none this time

    // An item with another id: it is refused like an empty hand, but the event goes out even
    // though the cooldown is still at -1.
    QuestSplitItem other(nullptr, "other");
    EXPECT_FALSE(regions_->Click(IPoint(400, 300), &other));
    EXPECT_EQ(door.GetClickCooldown(), -2.0f);  // held items always send

    // The right item starts the actions, which disables the region and makes it busy.
    EXPECT_TRUE(regions_->Click(IPoint(400, 300), splits_->Find("key")));
    EXPECT_FALSE(door.IsEnabled());
    EXPECT_TRUE(door.IsBusy());
    EXPECT_FALSE(splits_->Find("key")->IsHiding());  // kept after use
}

TEST_F(RegionTest, HoverGivesGearsAndTheTooltipAtItsTipOrBelowTheMouse)
{
    // The id is in the first column and the text in the fifth, headed English. The id is "ToolTip"
    // followed by the region's id, so only "door" gets a tooltip text here.
    std::ofstream("texts.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell><Cell/><Cell/>"
        << "<Cell/><Cell><Data>English</Data></Cell></Row><Row><Cell><Data>ToolTipdoor</Data></Cell><Cell/>"
        << "<Cell/><Cell/><Cell><Data>Door</Data></Cell></Row></Table></Worksheet></Workbook>";
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("texts.xml"));
    Load("", Picture("far_pic", "q66square", 100, 500, "tip_x='50' tip_y='60'", "regionId='door' type='outline'"));
    // "door" now lies at (100, 500) with a tip; "alt" has no text.
    Region("door").SetTip(IPoint(-100, -100));
    // This first hover lands on "alt", which has no gears, so no cursor mode is reported. Moving
    // off it to an empty spot then reports mode 0.
    regions_->MouseMove(IPoint(400, 300));
    EXPECT_EQ(regions_->GetHovered(), &Region("alt"));
    EXPECT_TRUE(cursorModes_.empty());  // "alt" has no gears
    regions_->MouseMove(IPoint(10, 10));
    EXPECT_EQ(cursorModes_, std::vector<int>{0});

    // A 1116-pixel window puts the play area 158 pixels in.
    SetLayerOffsetSource([] { return IPoint(158, 0); });
    // The mouse is given in window coordinates, with the offset of 158 included, while MouseMove
    // below takes play-area coordinates. The tooltip is expected in the play area too, hence
    // mouse.x - 158.
    Core::Input::State().OnMouseMove(158 + 100, 599 - 500);
    const IPoint mouse = Core::Input::GetMousePos();
    // Two moves over the same region come before the armed check: the first makes it the hovered
    // one and gives cursor mode 3.
    regions_->MouseMove(IPoint(100, 500));
    EXPECT_EQ(cursorModes_.back(), 3);
    regions_->MouseMove(IPoint(100, 500));
    EXPECT_TRUE(regions_->IsTooltipArmed());
    // The delay has to be exceeded: at 0.2 seconds the tooltip is still hidden, and at 0.21 it is
    // shown.
    regions_->Update(0.2f);
    EXPECT_FALSE(regions_->GetTooltip().IsShown());
    regions_->Update(0.01f);
    ASSERT_TRUE(regions_->GetTooltip().IsShown());
    EXPECT_EQ(regions_->GetTooltip().GetPosition(), IPoint(mouse.x - 158, mouse.y - 30));

    regions_->MouseMove(IPoint(10, 10));
    EXPECT_FALSE(regions_->GetTooltip().IsShown());
    // With a real tip the tooltip stands exactly there, whatever the mouse position. With (-100,
    // -100) above it was placed 30 below the mouse.
    Region("door").SetTip(IPoint(50, 60));
    regions_->MouseMove(IPoint(100, 500));
    regions_->MouseMove(IPoint(100, 500));
    regions_->Update(0.3f);
    EXPECT_EQ(regions_->GetTooltip().GetPosition(), IPoint(50, 60));
}

TEST_F(RegionTest, LookupsOverlapsAndTheMovieBlock)
{
    // Neither "r9" nor "gone" has a picture. Only "r9" is logged; the scripted "gone" is accepted
    // without one.
    Load("<region id='r9'/><region id='gone' lua_command='true' faerie='water'/>",
         Picture("earth_movie_bg", "q66small", 0, 0, "visible='false'"));
    EXPECT_EQ(log_.Count("GetRegion"), 1);
    EXPECT_EQ(log_.Count("r9"), 1);
    EXPECT_EQ(regions_->RegionAt(IPoint(400, 300)), &Region("alt"));

    // A hovered region keeps the hover while the mouse stays on it.
    Region("alt").SetEnabled(false);
    // "alt" is off for this move, so "door" gets the hover. Once "alt" is back it would win a
    // fresh lookup, but one pixel further on "door" is still hovered.
    regions_->MouseMove(IPoint(400, 300));
    Region("alt").SetEnabled(true);
    regions_->MouseMove(IPoint(401, 300));
    EXPECT_EQ(regions_->GetHovered(), &Region("door"));

    // The movie picture lies at (0, 0), far from the tested point, so its being visible is enough
    // to stop region lookups everywhere. Load made it invisible, or the earlier lookups would have
    // found nothing.
    items_->Find("earth_movie_bg")->SetVisible(true);
    EXPECT_EQ(regions_->RegionAt(IPoint(400, 300)), nullptr);

    // The scripted region's hint point is the water faerie's head.
    EXPECT_EQ(Region("gone").GetHintPosition(), FPoint(-100, -100));
    {
        // The faerie lives only inside this block. Without it the region's hint point is (-100,
        // -100), the value for no point.
        auto water = Faerie::Create("water");
        EXPECT_EQ(Region("gone").GetHintPosition(), water->GetHeadPosition());
        EXPECT_NE(Region("gone").GetHintPosition(), FPoint(-100, -100));
    }
    EXPECT_EQ(Region("door").GetHintPosition(), FPoint(400, 300));
}

// An empty disabled attribute is enough to start "door" disabled, and a gesture element makes a
// region that starts disabled too. Both can still be started by name.
TEST_F(RegionTest, StartActionsByNameUsesEvenADisabledRegion)
{
    Load("<region id='door' disabled=''><action type='show' objectId='pic'/></region>"
         "<gesture id='wave'><action type='hide' objectId='pic' duration='1'/></gesture>");
    EXPECT_FALSE(Region("door").IsEnabled());
    EXPECT_FALSE(Region("wave").IsEnabled());
    // The region's id follows the # in the message. The start is reported to the screen just as a
    // click would be.
    MessageReceiver_Send("QuestRegions", "start actions #door");
    EXPECT_EQ(screenLog_, std::vector<std::string>{"RegionFound:door"});
    EXPECT_TRUE(Region("door").IsBusy());
    MessageReceiver_Send("QuestRegions", "start actions #wave");
    EXPECT_TRUE(Region("wave").IsBusy());
    // An unknown id starts nothing and leaves one line in the log.
    MessageReceiver_Send("QuestRegions", "start actions #none");
    EXPECT_EQ(log_.Count("none"), 1);
}

TEST_F(RegionTest, AReplacedRegionIsKeptAliveAndHintsGoToTheirTargets)
{
    Load("<region id='door' lua_command='true'><action type='show' objectId='pic'/></region>");
    // The element in the actions file takes the place of the region made from the picture, so a
    // lookup by id now gives the scripted one.
    QuestRegion& scripted = Region("door");
    EXPECT_TRUE(scripted.IsScripted());
    EXPECT_EQ(regions_->RegionAt(IPoint(400, 300)), &Region("alt"));

    TiXmlDocument hints;
    ASSERT_TRUE(Xml::ParsePaddedText(hints, "<hints><other regionId='skip'/><hint regionId='alt' textId='T' "
                                            "nameId='N' x='5' y='6'/><x splitItemId='key' textId='K'/>"
                                            "<y regionId='new'/></hints>"));
    // An entry need not be called hint, as x and y are read too, while the entry named other is
    // passed over. An entry for an unknown region creates it, as with "new".
    regions_->ReadHints(hints.RootElement());
    EXPECT_EQ(Region("alt").GetTextId(), "T");
    EXPECT_EQ(Region("alt").GetHintPoint(), IPoint(5, 6));
    EXPECT_EQ(splits_->Find("key")->GetTextId(), "K");
    EXPECT_NE(regions_->FindRegion("new"), nullptr);
    EXPECT_EQ(regions_->FindRegion("skip"), nullptr);

    // Only the unscripted "alt" with a picture is a candidate, the key being
    // incomplete and the scripted door having no faerie.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(regions_->PickHintRegion(false), &Region("alt"));
    EXPECT_EQ(regions_->PickHintRegion(true), nullptr);
}

// The restored region is carried straight to its end: the picture is visible, "alt" disabled and
// the key hidden without a single Update, although the show has a duration of one second.
TEST_F(RegionTest, FoundRegionsOfAnEarlierVisitEndWithTheirResults)
{
    Load("<region id='door'><actionSplitItem splitItemId='key'/><action type='show' objectId='pic' duration='1'/>"
         "<action type='disable' regionId='alt'/></region>");
    testsupport::TempFolder saves("quest-regions-found-");
    GameInfo info;
    info.SetSaveFolder(saves.Path());
    info.AddNewPlayer("Anna");
    info.setActivePlayer("Anna");
    info.AddFoundRegion("door");
    // No such region exists in this level; the restore has to get past it.
    info.AddFoundRegion("nowhere");
    regions_->RestoreFoundRegions();
    EXPECT_FALSE(Region("door").IsEnabled());
    EXPECT_FALSE(Region("door").IsBusy());
    EXPECT_FALSE(Region("alt").IsEnabled());
    EXPECT_TRUE(items_->Find("pic")->IsVisible());
    EXPECT_FALSE(splits_->Find("key")->IsVisible());
}

// Little-endian pieces of a record.
std::string U32(std::uint32_t v) { return std::string({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
// Passes the bits through U32, so the bytes are little-endian on every machine: F32(0.5f) is 00 00
// 00 3F.
std::string F32(float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return U32(v);
}
// Length and characters without a terminator, so Str("Go") is 6 bytes.
std::string Str(const std::string& s) { return U32(std::uint32_t(s.size())) + s; }

TEST_F(RegionTest, RecordsMatchTheirGoldenBytesAndRefuseAnotherRegion)
{
    Load("<region id='alt'><action type='messageToWiget' message='Go' start='1.5' duration='0.25'/></region>");
    QuestActions& list = ActionsOf("alt");
    // Actions gives read-only access, so the test casts const away to add two variables, whose
    // order in the record is then checked.
    auto& action = const_cast<QuestAction&>(*list.Actions().front());
    const_cast<Message&>(action.GetMessage()).getVariables().setString("a", "1");
    const_cast<Message&>(action.GetMessage()).getVariables().setString("b", "xy");
    list.Start();
    // Time 0.5 is before the action's start at 1.5, so it is saved in state 0 and its message is
    // still to come.
    list.Update(0.5f);

    // Each variable is a block between a begin and an end tag, with name, type and value as pairs,
    // and an end mark closes the message. The last three fields are the start, the state and the
    // type; the state test below relies on the last two taking 8 bytes.
    const std::string actionBytes = F32(0.25f) + Str("") + Str("Go") + Str("") + U32(0) + Str("tag_begin_data") +
                                    Str("name") + Str("a") + Str("type") + Str("string") + Str("value") + Str("1") +
                                    Str("tag_end_data") + Str("tag_begin_data") + Str("name") + Str("b") +
                                    Str("type") + Str("string") + Str("value") + Str("xy") + Str("tag_end_data") +
                                    Str("tag_message_end") + Str("") + U32(std::uint32_t(-1)) + F32(1.5f) + U32(0) +
                                    U32(ActionMessageToWidget);
    // The region's own fields surround the list. Before actionBytes stand 1 + 4 + 8 + 1 + 4 = 18
    // bytes, the last four of them the list's time of 0.5.
    const std::string golden = std::string(1, '\0') + F32(-2.0f) + U32(std::uint32_t(-100)) +
                               U32(std::uint32_t(-100)) + std::string(1, '\1') + F32(0.5f) + actionBytes +
                               std::string(1, '\1') + std::string(1, '\0') + Str("alt") + F32(0.0f) + Str("") +
                               Str("") + U32(0) + U32(0) + std::string(1, '\0') + std::string(1, '\1') +
                               F32(0.5f) + F32(0.0f) + std::string(1, '\0') + std::string(1, '\1') +
                               std::string(1, '\0');
    ASSERT_TRUE(OpenSaveStream(SaveStream::kWriting, "unused.bin"));
    ASSERT_TRUE(Region("alt").SaveState());
    // Copied before the reset, because the same bytes are read back several times below.
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    EXPECT_EQ(bytes, golden);

    // Back into a fresh level: the list runs again where it was.
    regions_.reset();
    // Load replaces the items and split items that the old regions refer to, which is why regions_
    // is emptied first.
    Load("<region id='alt'><action type='messageToWiget' message='Go' start='1.5' duration='0.25'/></region>");
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    ASSERT_TRUE(Region("alt").LoadState());
    ResetSaveStream();
    // Loading alone makes the list run again; Start is not called, and the time goes on from 0.5
    // instead of 0.
    EXPECT_TRUE(Region("alt").IsBusy());
    EXPECT_FLOAT_EQ(ActionsOf("alt").GetTime(), 0.5f);
    EXPECT_EQ(ActionsOf("alt").Actions().front()->GetMessage().getVariables().getString("b"), "xy");

    // "door" has no list: its record cannot be read as alt's, nor alt's as door's.
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    // The refused record leaves "door" as it was, so it is still enabled.
    EXPECT_FALSE(Region("door").LoadState());
    ResetSaveStream();
    EXPECT_TRUE(Region("door").IsEnabled());

    // A state outside 0..2 is refused.
    std::string broken = bytes;
    // 18 bytes come before the action and its state begins 8 bytes before its end. The action
    // takes 220 bytes here, so the offset is 18 + 220 - 8 = 230, the state's low byte, and writing
    // 7 there makes the state read as 7.
    const std::size_t state = 1 + 4 + 8 + 1 + 4 + actionBytes.size() - 8;
    broken[state] = 7;
    ASSERT_TRUE(OpenSaveStreamOnBytes(broken));
    EXPECT_FALSE(Region("alt").LoadState());
    ResetSaveStream();
}

}  // namespace
