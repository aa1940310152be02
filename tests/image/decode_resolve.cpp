// Which file stands behind a picture path, and what Load does when none does.

#include "image_fixture.h"

using namespace imagetest;

// Files are added from the weakest kind to the strongest; after each, the
// bare name and the name with an extension resolve to the newest file.
TEST_F(DecodeTest, EachKindOutranksTheOnesBelowIt) {
    const struct {
        const char* added;
        int kind;
        const char* file;
        const char* alpha;
    } steps[] = {
        {"p.tga", Render::IMAGE_FILE_TGA, "p.tga", ""},
        {"p.png", Render::IMAGE_FILE_PNG, "p.png", ""},
        {"p_tb.jpg", Render::IMAGE_FILE_JPEG, "p_tb.jpg", ""},
        {"p_ta.jpg", Render::IMAGE_FILE_JPEG, "p_tb.jpg", "p_ta.jpg"},
        {"p.jpg", Render::IMAGE_FILE_JPEG, "p.jpg", ""},
        {"p_b.jpg", Render::IMAGE_FILE_JPEG, "p_b.jpg", ""},
        {"p_pb.jpg", Render::IMAGE_FILE_JPEG, "p_pb.jpg", ""},
        {"p_pa.jpg", Render::IMAGE_FILE_JPEG, "p_pb.jpg", "p_pa.jpg"},
        {"p.dds", Render::IMAGE_FILE_DDS, "p.dds", ""},
    };
    for (const auto& step : steps) {
        Put(step.added, std::string("x"));
        for (const std::string& asked : {Path("p"), Path("p.png"), Path("p.tga")}) {
            SCOPED_TRACE(std::string(step.added) + " asked " + asked);
            std::string file = asked;
            std::string alpha = "stale";
            EXPECT_EQ(step.kind, Render::ResolveImageFile(file, alpha));
            EXPECT_EQ(Path(step.file), file);
            EXPECT_EQ(*step.alpha ? Path(step.alpha) : std::string(), alpha);
        }
    }
}

TEST_F(DecodeTest, MissingPictureIsReportedAndLeavesTheImageAlone) {
    std::string file = Path("nothing.png");
    std::string alpha = "stale";
    EXPECT_EQ(Render::IMAGE_FILE_NONE, Render::ResolveImageFile(file, alpha));
    EXPECT_EQ("", alpha);

    Render::Image image;
    image.width = 3;
    image.Load(Path("nothing.png"));
    EXPECT_EQ(3u, image.width);
    EXPECT_EQ(1, log.Count("Image not found " + Path("nothing.png") + "*")) << log.Text();

    Render::Image fresh(Path("nothing"));
    EXPECT_EQ(0u, fresh.width);
    EXPECT_EQ(0u, fresh.height);
}
