// The sample installation's main menu lists, loaded with their pictures,
// effects and morph, played and drawn headless.

#include "menu_support.h"

#include <filesystem>

#include "game/decorations/MorphMap.h"
#include "game/frontend/MenuEffectItems.h"
#include "game/frontend/MenuMixedItems.h"
#include "game/frontend/MenuPictureItems.h"
#include "game/frontend/MenuWindmillItem.h"
#include "game/frontend/WizardItem.h"
#include "foundation/files_fixture.h"
#include "game/frontend/MenuDustItems.h"
#include "game/frontend/MenuLightItems.h"
#include "game/frontend/MenuSceneItems.h"
#include "game/frontend/MenuSwingItems.h"

namespace {

// These tests run the real menu lists against the sample's own resources, so they catch names in
// the data that no picture, effect or morph answers to. The fixture enters the sample directory,
// then loads pictures, effects and morphs, and only after that does a test load its list, whose
// items look those up by name. Each test then plays the list with updates, messages and pointer
// input before it draws. Pixels are judged by which colour dominates or within a wide tolerance,
// because the scene is animated. Teardown empties the list before the morphs and textures its
// items use.
class MenuSample : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The paths below are relative, so the directory must change before anything is loaded
        // from them.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("MainMenu/MainMenuResources.xml");
        // Uploading works on the group's entries, which exist only once the resource file has been
        // read.
        Core::resourceManager.UploadGroup("MainMenu");
        // The effect library is shared, so effects loaded earlier are dropped and lookups can be
        // answered by the sample's definitions alone.
        EffectLibrary::Instance().Clear();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test plays a list
        // without its effects.
        ASSERT_TRUE(EffectLibrary::Instance().Load("Effects.xml", "Common"));
        MorphMap::Get().Load("MainMenu/MenuMorphers.xml");
    }
    void TearDown() override
    {
        // Items hold pointers to morphs and textures, so they go before the map is cleared and the
        // group is released.
        list_.Clear();
        MorphMap::Get().Clear();
        Core::resourceManager.ReleaseGroup("MainMenu");
        MenuTest::TearDown();
    }
};

TEST_F(MenuSample, TheSceneListHoldsOneItemOfEachKindAndPlays)
{
    list_.LoadFromFile(".\\MainMenu\\PositionedItems.xml");
    // With the wizard and the scene's thirteen lights, swings, dust, trail, clouds, shark and hand.
    ASSERT_EQ(list_.Items().size(), 26u);
    EXPECT_NE(dynamic_cast<Menu::BookShadow*>(list_.Find("MainMenuBookTableShadow")), nullptr);
    auto* random = dynamic_cast<Menu::EffectRandomItem*>(list_.Find("MenuSparkleSpot"));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->mode, Menu::EffectRandomItem::kStaticEffect);
    // The cast gives null both when the id is absent and when the item is of another kind, so a
    // single check covers both.
    auto* kraken = dynamic_cast<Menu::KrakenItem*>(list_.Find("kraken"));
    ASSERT_NE(kraken, nullptr);
    auto* chest = dynamic_cast<Menu::ChestItem*>(list_.Find("chest"));
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(dynamic_cast<Menu::WindmillItem*>(list_.Find("windmill")), nullptr);
    for (const char* id : {"cuckoo", "fish", "stump", "pyramid", "telescope"})
        EXPECT_NE(dynamic_cast<Menu::MaskedMixedItem*>(list_.Find(id)), nullptr) << id;

    // Entries start in an update, not at loading, so the morph is cycled only after this first
    // step.
    list_.Update(0.05f);
    // The kraken's still is its morph, cycling.
    ASSERT_NE(kraken->morpher, nullptr);
    EXPECT_TRUE(kraken->morpher->cycled);

    // The chest's mask: opaque in the middle, clear in its corner.
    EXPECT_FALSE(list_.MouseDown(IPoint(80 + 1, 120 + 1)));
    EXPECT_TRUE(list_.MouseDown(IPoint(80 + 32, 120 + 24)));
    EXPECT_EQ(list_.Captured(), chest);
    EXPECT_EQ(chest->pending, chest->clickEntry);
    // The press is ended here so that the pointer moves below are not part of it.
    list_.MouseUp(IPoint(80 + 32, 120 + 24));

    list_.Find("MainMenuBookTableShadow")->AcceptMessage(Message("hide"));
    // 40 steps make 2 s, enough for the shadow's one second of hiding to finish before the
    // drawing.
    for (int i = 0; i < 40; ++i) {
        list_.Update(0.05f);
        // Since 7 and 5 share no factor, the pointer visits 35 different points, from (500, 400)
        // to (530, 420), before the pattern repeats.
        list_.MouseMove(IPoint(500 + (i % 7) * 5, 400 + (i % 5) * 5));
    }
    Clear();
    list_.Draw();
    // The sky's blue and the chest's brown at their places.
    const uint32_t sky = Pixel(100, 510);
    // The lowest byte is blue and the one at bit 16 is red; the shift binds tighter than the mask.
    // Blue must exceed red here, and red must exceed blue on the chest.
    EXPECT_GT(int(sky & 0xFF), int(sky >> 16 & 0xFF)) << std::hex << sky;
    const uint32_t box = Pixel(80 + 32, 120 + 30);
    EXPECT_GT(int(box >> 16 & 0xFF), int(box & 0xFF)) << std::hex << box;
}

TEST_F(MenuSample, TheWizardsStoreHoldsEveryNameHeUsesAndHePlaysWithoutAnError)
{
    OpenSample();
    Core::resourceManager.UploadGroup("Common");
    // Capturing starts after the pictures are uploaded, so the error count at the end covers the
    // morphs, the list and the playing.
    files_test::LogCapture log;
    // The morphs are loaded before the list so that the store's wizard_morph can be bound to its
    // morph, which is checked below.
    MorphMap::Get().Load("Morphers.xml");
    list_.LoadFromFile(".\\MainMenu\\PositionedItems.xml");
    auto* wizard = dynamic_cast<Menu::WizardItem*>(list_.Find("wizard"));
    ASSERT_NE(wizard, nullptr);
    Menu::MixedCoreStore& store = wizard->Store();
    for (const char* part :
         {"head_and_hat", "mm_wizard_hand2", "MainMenuWizardPipe1", "MainMenuWizardUs1", "MainMenuWizardUs2",
          "MainMenuWizardBrow1", "MainMenuWizardBrow2", "MainMenuWizardEyes", "hat"})
        EXPECT_NE(store.FindItem(part), nullptr) << part;
    for (const char* picture : {"MainMenuWizardNose", "MainMenuWizardHat1", "MainMenuWizardHat2", "MainMenuWizardHat3"})
        EXPECT_NE(store.FindTexture(picture), nullptr) << picture;
    for (const char* effect : {"Wizard_Veki", "Wizard_Veki_Sleep", "Wizard_Veki_WakeUp", "Wizard_nos1",
                               "Wizard_Shapka_Shadow"})
        EXPECT_NE(store.FindEffect(effect), nullptr) << effect;
    EXPECT_EQ(store.Tracks().size(), 13u);
    EXPECT_NE(dynamic_cast<Menu::MixedCoreMorpher*>(store.FindItem("wizard_morph"))->morpher, nullptr);
    // The hat tips are hit-tested on their opaque pixels only.
    Render::Texture* tip = store.FindTexture("MainMenuWizardHat3")->texture;
    EXPECT_TRUE(tip->HitTest(56, 170));
    EXPECT_FALSE(tip->HitTest(5, 5));
    EXPECT_EQ(wizard->GetState(), Menu::WizardItem::kAwake);
    wizard->AcceptMessage(Message("StartIntro"));
    // 400 steps play 20 s. StopIntro arrives after 101 of them, at 5.05 s, so both the intro and
    // the time after it are exercised.
    for (int i = 0; i < 400; ++i) {
        list_.Update(0.05f);
        // The pointer runs over 9 columns and 13 rows, 117 different points, and so crosses the
        // wizard's parts while they move.
        list_.MouseMove(IPoint(200 + (i % 9) * 30, 90 + (i % 13) * 30));
        if (i == 100)
            wizard->AcceptMessage(Message("StopIntro"));
    }
    Clear();
    list_.Draw();
    // His robe's blue under his head.
    const uint32_t robe = Pixel(200 + 125, 90 + 40);
    EXPECT_GT(int(robe & 0xFF), int(robe >> 16 & 0xFF)) << std::hex << robe;
    // Names looked up only while he plays are not in the lists above; one that is missing would
    // show up here as a logged error.
    EXPECT_EQ(log.Count("ERROR"), 0) << log.Text();
    MorphMap::Get().Clear();
}

TEST_F(MenuSample, TheScenesMovingPiecesFindTheirPicturesAndEffects)
{
    list_.LoadFromFile(".\\MainMenu\\PositionedItems.xml");
    auto* rays = dynamic_cast<Menu::LightRays*>(list_.Find("rays"));
    ASSERT_NE(rays, nullptr);
    EXPECT_EQ(rays->rays.size(), 40u);
    EXPECT_GT(rays->texture->width, 0);
    auto* tassels = dynamic_cast<Menu::TasselsItem*>(list_.Find("tassels"));
    ASSERT_NE(tassels, nullptr);
    ASSERT_EQ(tassels->tassels.size(), 6u);
    // A texture coordinate above zero shows that the tassel got a real picture area.
    EXPECT_GT(tassels->tassels[4]->uv.xEnd, 0.0f);
    auto* dust = dynamic_cast<Menu::DustItem*>(list_.Find("dust"));
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->motes.size(), 60u);
    auto* shark = dynamic_cast<Menu::SharkItem*>(list_.Find("shark"));
    ASSERT_NE(shark, nullptr);
    EXPECT_TRUE(shark->passEffect.IsPlaying());
    for (const char* id : {"clock", "feather", "lamp", "lightSpot", "stars", "windows", "clouds", "hand"})
        EXPECT_NE(list_.Find(id), nullptr) << id;
    const Menu::EffectManager* manager = nullptr;
    // The effect manager keeps no id, so Find cannot reach it and the items are searched by type.
    for (const auto& item : list_.Items())
        if (auto* found = dynamic_cast<const Menu::EffectManager*>(item.get()))
            manager = found;
    ASSERT_NE(manager, nullptr);
    // A manager whose effect is unknown still holds an empty effect object, so a non-null pointer
    // proves nothing; having emitters does.
    EXPECT_TRUE(manager->effect && !manager->effect->Emitters().empty());

    // A click in the middle of the shark's mask plays its first effect; the
    // feather swings when brushed across.
    ASSERT_TRUE(list_.MouseDown(IPoint(620, 60)));
    EXPECT_EQ(list_.Captured(), shark);
    EXPECT_TRUE(shark->firstEffect.IsPlaying());
    list_.MouseUp(IPoint(620, 60));
    auto* feather = dynamic_cast<Menu::FeatherItem*>(list_.Find("feather"));
    ASSERT_NE(feather, nullptr);
    // Two moves are needed to brush the feather: the first puts the pointer at y 185, the second
    // carries it across to 175.
    list_.MouseMove(IPoint(800, 185));
    list_.MouseMove(IPoint(800, 175));
    EXPECT_NE(feather->swing.angularVelocity, 0.0f);
    // A press on the hand's first finger sparks it.
    auto* hand = dynamic_cast<Menu::RightHandItem*>(list_.Find("hand"));
    ASSERT_NE(hand, nullptr);
    // The result is ignored because the hand starts its spark without taking the press.
    list_.MouseDown(IPoint(950 + 13, 100 + 30));
    EXPECT_TRUE(hand->fingerEffects[0].IsPlaying());
    for (int i = 0; i < 40; ++i)
        list_.Update(0.05f);
    Clear();
    list_.Draw();
    // Items may switch the blend mode while drawing; a mode left on would affect whatever is drawn
    // after the list.
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
}

TEST_F(MenuSample, TheForegroundListHoldsACandle)
{
    list_.LoadFromFile(".\\MainMenu\\FirstPlaneItems.xml");
    ASSERT_EQ(list_.Items().size(), 1u);
    auto* candle = dynamic_cast<Menu::CandleItem*>(list_.Items().front().get());
    ASSERT_NE(candle, nullptr);
    EXPECT_TRUE(candle->flame.IsPlaying());
    Clear();
    list_.Update(0.5f);
    list_.Draw();
    // The expected colour is eight tenths of (240, 232, 192), which integer division turns into
    // (192, 185, 153), give or take 30.
    ExpectColor(Pixel(40 + 6, 20 + 10), 0xF0 * 8 / 10, 0xE8 * 8 / 10, 0xC0 * 8 / 10, 30);
}

}  // namespace
