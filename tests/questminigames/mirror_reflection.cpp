// The shard's reflection drawn headless: the sky shows inside the shard's
// outline only and scrolls with time.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/Random.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "minigame_fixture.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"

namespace {

class ReflectionTest : public minitest::MiniGameTest {
protected:
    // 64 x 64, red on the left half and green on the right, half transparent.
    static void LoadSky()
    {
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                unsigned char* p = &pixels[std::size_t(y * 64 + x) * 4];
                p[0] = 0;
                p[1] = x < 32 ? 0 : 255;
                p[2] = x < 32 ? 255 : 0;
                p[3] = 128;
            }
        ASSERT_TRUE(Render::WritePngBgraBottomUp(Folder().Path() + "/mirror_sky.png", 64, 64, pixels.data()));
        std::ofstream(Folder().Path() + "/mirror_list.xml", std::ios::binary)
            << "<Resources><Textures2D group='MirrorTests' basePath='" << Folder().Path() << "/'>"
            << "<texture2D id='mini_sky' path='mirror_sky.png'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(Folder().Path() + "/mirror_list.xml");
        Core::resourceManager.UploadGroup("MirrorTests");
    }

    // The sky's colour at the screen column: red for the left half.
    static bool RedAt(int x, float skyTime)
    {
        const float u = (static_cast<float>(x) + 20.0f * skyTime) / 64.0f;
        return u - std::floor(u) < 0.5f;
    }

    static float Phase(int x, float skyTime)
    {
        const float u = (static_cast<float>(x) + 20.0f * skyTime) / 64.0f;
        return u - std::floor(u);
    }
};

TEST_F(ReflectionTest, TheSkyShowsInsideTheShardAndScrolls)
{
    LoadSky();
    math::SeedRand(3);
    Quest::QuestMirrorMiniGame game(&Parse(Picture("mirror", "q66small", 400, 300)));
    // Start on the slot: the shard lies flat. Its picture is opaque in its
    // middle 32 x 32 only.
    game.LoadText(
        "<Root><MirrorGame><Sky><texture id='mini_sky'/></Sky><Parts><Part><texture id='auto_Air_q66square'/>"
        "<end x='200' y='200'/><start x='200' y='200'/></Part></Parts></MirrorGame></Root>");
    game.SetState(4);
    Run(game, 3.1f);
    ASSERT_EQ(game.GetLoose().front()->GetState(), 5);
    ASSERT_FLOAT_EQ(game.GetLoose().front()->GetAngle(), 0.0f);

    // Away from the halves' seams at the probed column.
    const auto settle = [&] {
        while (std::fabs(Phase(200, game.GetSky()->time) - 0.5f) < 0.1f || Phase(200, game.GetSky()->time) < 0.1f ||
               Phase(200, game.GetSky()->time) > 0.9f)
            game.Update(0.1f);
    };
    const auto draw = [&] {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, 0xFF404040u);
        game.Draw();
    };
    settle();
    bool first = false;
    for (int pass = 0; pass < 2; ++pass) {
        const float time = game.GetSky()->time;
        draw();
        const std::uint32_t inside = Pixel(200, 200);
        const bool red = RedAt(200, time);
        if (pass == 0)
            first = red;
        else
            EXPECT_NE(red, first) << "half the sky's width later the other colour shows";
        // The sky over the white shard by the sky's half alpha; the shard's
        // own alpha covers the background.
        EXPECT_GT((inside >> (red ? 16 : 8)) & 0xFF, 240u) << std::hex << inside << " pass " << pass;
        EXPECT_NEAR(double((inside >> (red ? 8 : 16)) & 0xFF), 127.0, 12.0) << std::hex << inside << " pass " << pass;
        EXPECT_NEAR(double(inside & 0xFF), 127.0, 12.0) << std::hex << inside << " pass " << pass;
        // Outside the outline, where no silhouette falls: the background.
        EXPECT_EQ(Pixel(175, 200) & 0xFFFFFF, 0x404040u);
        EXPECT_EQ(Pixel(200, 225) & 0xFFFFFF, 0x404040u);
        for (int i = 0; i < 16; ++i)
            game.Update(0.1f);
    }
}

}  // namespace
