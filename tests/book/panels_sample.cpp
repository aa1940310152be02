// The sample installation's book: its page turners built from the book's
// layer element over the tool's page meshes, its icon strips with the card
// list's sixteen cards and the socket's bite mask, and what they name.

#include <gtest/gtest.h>

#include "book/strip_support.h"
#include "foundation/XmlDocument.h"
#include "game/book/BonusIconsListWidget.h"
#include "game/book/CardIconsListWidget.h"
#include "game/book/LaminatingPage.h"
#include "game/book/TitleAnimatedPage.h"
#include "particles/EffectLibrary.h"
#include "render/Texture.h"

namespace {

// Checks the sample installation's own book layer against the real widgets, by two routes. SetUp
// opens the sample, parses the layer file into book_ and keeps bookElement_, which points into
// that document and is valid only while book_ stays loaded. The first test hands child elements of
// it straight to the two page turners and calls Init itself. The second loads the same layer file
// through the GUI manager and looks the strips up by name.
class BookPanelsSample : public striptest::StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        OpenSample();
        Core::resourceManager.LoadResourceFile("BookPanelResources.xml");
        // A fatal assertion in SetUp makes gtest skip the test body, so the tests can use
        // bookElement_ without a null check.
        ASSERT_TRUE(book_.LoadFile("Layers/Book.xml"));
        const TiXmlElement* layer = book_.RootElement()->FirstChildElement("Layer");
        ASSERT_NE(layer, nullptr);
        bookElement_ = layer->FirstChildElement("Controls")->FirstChildElement("BookWidget");
        ASSERT_NE(bookElement_, nullptr);
    }
    void TearDown() override
    {
        // The library is a singleton, so effects loaded by one test would otherwise still be there
        // for the next.
        EffectLibrary::Instance().Clear();
        StripTest::TearDown();
    }
    Xml::TiXmlDocument book_;
    const TiXmlElement* bookElement_ = nullptr;
};

TEST_F(BookPanelsSample, TurnersLoadTheirPageMeshes)
{
    ASSERT_TRUE(EffectLibrary::Instance().Load("Effects.xml", "Common"));
    EXPECT_NE(EffectLibrary::Instance().Find(LaminatingPage::kTurnEffect), nullptr);

    TitleAnimatedPage title(bookElement_->FirstChildElement("TitleAnimatedPage"));
    title.Init();
    // Fatal, so the mesh questions below are put only to a turner that Init has brought to Idle.
    ASSERT_EQ(title.GetState(), TitleAnimatedPage::Idle);
    EXPECT_EQ(title.GetTurningPage().GetFrameCount(), 21);
    EXPECT_NE(title.GetTurningPage().FindMesh("side1"), nullptr);
    // Counted from 0, the 21 frames run from 0 to 20, so frame 10 is the middle one with ten on
    // either side.
    EXPECT_EQ(title.GetDividingFrame(), 10);

    LaminatingPage laminating(bookElement_->FirstChildElement("LaminatingPage"));
    laminating.Init();
    ASSERT_EQ(laminating.GetState(), LaminatingPage::Idle);
    EXPECT_EQ(laminating.GetModel().GetFrameCount(), 21);
    for (const char* mesh : {"pageToLeft_meshShape1", "pageToLeft_meshShape2", "pageToRight_meshShape1",
                             "pageToRight_meshShape2"})
        EXPECT_NE(laminating.GetModel().FindMesh(mesh), nullptr) << mesh;
    ASSERT_NE(laminating.GetEffect(), nullptr);
    EXPECT_EQ(laminating.GetEffectStart(), 0.5f);
}

TEST_F(BookPanelsSample, StripsReadTheCardListAndTheSocketsMask)
{
    Core::resourceManager.UploadResource("BookPanelsIconsPlug");
    Render::Texture* plug = Core::resourceManager.GetTexture("#BookPanelsIconsPlug");
    // A leading '#' makes no difference to the lookup: both spellings must give the same texture
    // object.
    EXPECT_EQ(plug, Core::resourceManager.GetTexture("BookPanelsIconsPlug"));
    EXPECT_TRUE(plug->HitTest(20, 20));
    EXPECT_FALSE(plug->HitTest(1, 1)) << "the corners are clear";

    Core::gui.LoadLayers("Layers/Book.xml");
    Layer* layer = Core::gui.getLayer("BookLayer");
    ASSERT_NE(layer, nullptr);
    // The cast gives null both when the layer has no such widget and when the widget is of another
    // class.
    auto* cards = dynamic_cast<CardIconsListWidget*>(layer->getWidget("BookCardIcons"));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->GetIconCount(), 16);
    // Index 15 is the last of the sixteen icons: the first stands at x = 72 and each next one 42
    // further, so this one is at 702.
    EXPECT_EQ(cards->GetIcon(15).GetPosition(), IPoint(72 + 42 * 15, 8));
    auto* bonus = dynamic_cast<BonusIconsListWidget*>(layer->getWidget("BookBonusIcons"));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetIconPosition(3), IPoint(442, 52));
    // LevelName0 and LevelName15 are the two ends of a range of sixteen, the same number as the
    // card icons.
    for (const char* text : {"LevelClosed", "LevelName0", "LevelName15"})
        EXPECT_TRUE(Core::resourceManager.HasText(text)) << text;
}

}  // namespace
