// The sample's decoration list and its "features" level: every prototype is
// made, the load screen's check finds every texture it names, and the
// level shows its decorations in the field's passes; a press sends its cone
// falling.

#include "decorations/decoration_support.h"

#include <algorithm>
#include <filesystem>

#include "foundation/FileAccess.h"
#include "game/decorations/SwingDecorations.h"
#include "game/widgets/DecorationLists.h"
#include "particles/EffectLibrary.h"
#include "render/FrameCapture.h"

namespace {

class DecorationSample : public decotest::DecorationTest {
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        // The textures stay registered for the whole test program.
        if (!Core::resourceManager.HasTexture("decoBush"))
            Core::resourceManager.LoadResourceFile("RyushkiResource.xml");
        EffectLibrary::Instance().Load("Effects.xml", "DecoSample");
    }
    void TearDown() override
    {
        field_.reset();
        Core::resourceManager.ReleaseGroup("Decorations");
        EffectLibrary::Instance().Clear();
        DecorationTest::TearDown();
    }
};

TEST_F(DecorationSample, EveryPrototypeOfTheListIsMadeAndEveryTextureExists)
{
    int size = 0;
    const std::unique_ptr<char[]> text = ReadWholeFile("SpisokRyushek.xml", &size, 1);
    ASSERT_TRUE(text);
    rapidxml::xml_document<char> document;
    document.parse<0>(text.get());
    std::vector<std::string> kinds;
    for (const rapidxml::xml_node<char>* e = document.first_node()->first_node(); e; e = e->next_sibling()) {
        if (e->type() != rapidxml::node_element)
            continue;
        kinds.emplace_back(e->name(), e->name_size());
        EXPECT_TRUE(CreateRyushka(*e)) << kinds.back();
        EXPECT_TRUE(e->first_attribute("name") && e->first_attribute("tab")) << kinds.back();
    }
    EXPECT_EQ(kinds.size(), 20u);
    EXPECT_EQ(LogCount("ERROR"), 0) << LogText();

    DecorationLists lists;
    lists.ReadTextures("RyushkiResource.xml");
    lists.CheckSets("SpisokRyushek.xml");
    EXPECT_EQ(LogCount("Not find texture: "), 0) << LogText();
}

TEST_F(DecorationSample, TheFeaturesLevelShowsItsDecorationsInThePassesAndItsConeFalls)
{
    GameField& field = Field();
    ASSERT_TRUE(field.LoadLevel("features", true));
    field.Reset();
    // The view round the energy source, held inside the board's rows.
    ASSERT_EQ(field.scroll, FPoint(3472, 4738));
    ASSERT_EQ(field.decorations.size(), 18u);
    EXPECT_EQ(LogCount("ryushka"), 0) << LogText();
    EXPECT_EQ(LogCount("is not made"), 0) << LogText();
    EXPECT_EQ(LogCount("is not linked"), 0) << LogText();
    std::vector<std::string> kinds;
    for (const auto& d : field.decorations) {
        const auto decoration = std::dynamic_pointer_cast<Ryushka>(d);
        ASSERT_TRUE(decoration);
        TiXmlElement list("Ryushki");
        decoration->Save(list);
        kinds.push_back(list.FirstChildElement()->Value());
        d->UpdateVisibility(field.scroll.x, field.scroll.y);
        EXPECT_TRUE(d->IsVisible()) << kinds.back();
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(std::unique(kinds.begin(), kinds.end()) - kinds.begin(), 16) << "every kind";
    // The stone hangs on the bush.
    const auto stone = std::dynamic_pointer_cast<Ryushka>(field.decorations[4]);
    ASSERT_TRUE(stone->GetParent());
    EXPECT_EQ(stone->GetParent()->GetId(), 3);

    // A pixel of the grove (behind), of the bush (beside) and of the floating
    // stone (over the board), each pass drawn alone.
    auto pass = [&](int from, int to) {
        Blank();
        Render::device->PushMatrix();
        field.ApplyFieldTransform();
        field.DrawDecorations(from, to);
        Render::device->PopMatrix();
    };
    auto lit = [](const IPoint& fieldPoint, const FPoint& scroll) {
        const uint32_t p = Render::ReadFrame(fieldPoint.x - int(scroll.x), fieldPoint.y - int(scroll.y), 1, 1).At(0, 0);
        return (p & 0xFFFFFFu) != 0;
    };
    const IPoint grove(3520, 4840), bush(3680, 4800), floating(4200, 4790);
    pass(-1000000, -1);
    EXPECT_TRUE(lit(grove, field.scroll));
    EXPECT_FALSE(lit(bush, field.scroll));
    EXPECT_FALSE(lit(floating, field.scroll));
    pass(1, 3);
    EXPECT_FALSE(lit(grove, field.scroll));
    EXPECT_TRUE(lit(bush, field.scroll));
    EXPECT_FALSE(lit(floating, field.scroll));
    pass(4, 1000000);
    EXPECT_FALSE(lit(bush, field.scroll));
    EXPECT_TRUE(lit(floating, field.scroll));

    // A press on the cone sends it falling.
    std::shared_ptr<RyushkaCone> cone;
    for (const auto& d : field.decorations)
        if (auto c = std::dynamic_pointer_cast<RyushkaCone>(d); c && !std::dynamic_pointer_cast<RyushkaList>(d))
            cone = c;
    ASSERT_TRUE(cone);
    field.MouseDown(IPoint(3660 - int(field.scroll.x) + FieldViewRect.x, 5090 - int(field.scroll.y) + FieldViewRect.y));
    ASSERT_EQ(cone->GetState(), 1);
    for (int i = 0; i < 5; ++i)
        cone->Update(0.1f);
    EXPECT_LT(cone->GetDisplacement().y, -40.0f);
}

}  // namespace
