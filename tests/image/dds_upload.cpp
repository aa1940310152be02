// A decoded DDS reaches the device level by level, never past what was read.

#include <epoxy/gl.h>

#include "image_fixture.h"
#include "render/Texture.h"
#include "render/device_fixture.h"

using namespace imagetest;

namespace {

class DdsUploadTest : public DeviceTest {
protected:
    testsupport::TempFolder dir{"vantorel-dds-"};
};

// Uploads the file as a texture of its size; returns the levels the device holds.
int UploadedLevels(const std::string& path, int size) {
    Render::Texture texture;
    texture.image.Load(path);
    // Load reaches only the image, so the texture's own sizes are set by hand.
    texture.width = texture.height = texture.allocatedWidth = texture.allocatedHeight = size;
    texture.Upload();
    if (texture.deviceTexture == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, texture.deviceTexture);
    // Starts at -1 so that a query that writes nothing skips the loop and returns 0 levels.
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // The maximum is an index, hence the inclusive loop and the + 1 in the result. Each level must
    // have exactly the bytes its size calls for.
    for (int level = 0; level <= maxLevel; ++level) {
        GLint bytes = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &bytes);
        EXPECT_EQ(sampledata::Dxt1LevelBytes(size, size, level), std::size_t(bytes)) << "level " << level;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.Release();
    return maxLevel + 1;
}

}  // namespace

TEST_F(DdsUploadTest, WholeChainUploadsAndACutOneStopsAtItsLastWholeLevel) {
    if (!epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")) GTEST_SKIP() << "no S3TC";
    ASSERT_TRUE(dir.Made());
    const Bytes dds = sampledata::EncodeSolidDxt1Dds(64, 64, 7, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
    const std::string whole = dir / "whole.dds";
    ASSERT_TRUE(sampledata::SaveBytes(whole, dds));
    EXPECT_EQ(7, UploadedLevels(whole, 64));

    // Keeps the 128 header bytes, levels 0 and 1 (2048 and 512 bytes) and 64 of the 128 bytes of
    // level 2: 2752 in all. The half level must not be uploaded, which leaves 2 of the 7 levels.
    const std::size_t cut = 128 + sampledata::Dxt1LevelBytes(64, 64, 0) + sampledata::Dxt1LevelBytes(64, 64, 1) +
                            sampledata::Dxt1LevelBytes(64, 64, 2) / 2;
    const std::string part = dir / "cut.dds";
    ASSERT_TRUE(sampledata::SaveBytes(part, Bytes(dds.begin(), dds.begin() + long(cut))));
    EXPECT_EQ(2, UploadedLevels(part, 64));
}
