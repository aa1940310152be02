// The frame clock, loading and the vertex arrays of frame meshes and models.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/files_fixture.h"
#include "framemesh/mesh_support.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

using meshtest::LoadedMesh;
using meshtest::MeshSpec;

// The cap of 1000 steps ends the loop even if the clock never stops; the checks after it then fail
// instead of the test hanging.
void PlayOut(FrameMesh& mesh, float dt)
{
    for (int i = 0; i < 1000 && mesh.IsPlaying(); ++i)
        mesh.Advance(dt);
}

TEST(FrameMeshClock, OneFrameAlwaysShowsFrameZero)
{
    MeshSpec spec;
    spec.frames = 1;
    LoadedMesh one(spec);
    ASSERT_TRUE(one.loaded);
    FrameMesh& mesh = one.mesh;
    // Frame time is the duration divided by the frame count minus one, so a single frame divides
    // by zero and gives infinity.
    EXPECT_TRUE(std::isinf(mesh.GetFrameTime()));
    mesh.SetFrame(0);
    EXPECT_EQ(mesh.GetTime(), 0.0f);  // not infinity x 0
    mesh.SetFrame(3);
    EXPECT_EQ(mesh.GetFrame(), 0);
    mesh.Play();
    // These steps and the 0.25 below are exact in binary, so they add up to exactly 1 and the end
    // is met without rounding.
    for (float dt : {0.25f, 0.5f}) {
        mesh.Advance(dt);
        EXPECT_EQ(mesh.GetFrame(), 0);
        EXPECT_EQ(mesh.GetFraction(), 0.0f);
        EXPECT_TRUE(mesh.IsPlaying());
    }
    mesh.Advance(0.25f);  // time reaches the duration
    EXPECT_TRUE(mesh.IsEnded());
    // The first vertex of the test mesh has x = -1 in frame 0 and moves by 1 per frame, so its x
    // tells which frame is shown. Other tests here rely on this too.
    EXPECT_EQ(mesh.GetCurrentPositions()[0].x, -1.0f);
}

TEST(FrameMeshClock, StopFramesEndStoppedAtTheirFrame)
{
    // Each row gives the requested stop frame, the direction, and the frame where playback must
    // come to rest.
    const struct {
        int stop;
        bool reverse;
        int stopsAt;
    } cases[] = {
        {2, false, 2},
        {2, true, 2},
        {4, false, 4},   // the last frame: Stopped, not Ended
        {9, false, 4},   // clamped into the frames
        {-7, true, 0},   // clamped too; reversed it never falls below 0
    };
    for (const auto& c : cases) {
        MeshSpec spec;
        spec.frames = 5;
        LoadedMesh loaded(spec);
        FrameMesh& mesh = loaded.mesh;
        mesh.SetDuration(4.0f);  // one second per frame
        mesh.SetReverse(c.reverse);
        if (c.reverse)
            mesh.SetFrame(4);
        // Reversed cases pass false so that playback starts from frame 4, set just above, and has
        // frames to run down through.
        mesh.PlayTo(c.stop, !c.reverse);
        // Steps of 0.3 do not land on the stop frames. For stop 2 the seventh step reaches 2.1
        // forward, or 1.9 in reverse, and the clock must be put back to exactly 2 for the fraction
        // to be 0.
        PlayOut(mesh, 0.3f);
        SCOPED_TRACE(testing::Message() << "stop " << c.stop << (c.reverse ? " reversed" : ""));
        // A stop clamped to frame 0 is never passed in reverse, as time does not go below 0, so
        // the mesh runs into its end and reports Ended rather than Stopped.
        if (c.stop == -7) {
            EXPECT_TRUE(mesh.IsEnded());
        } else {
            EXPECT_TRUE(mesh.IsStopped());
            EXPECT_FLOAT_EQ(mesh.GetTime(), float(c.stopsAt));
        }
        EXPECT_EQ(mesh.GetFrame(), c.stopsAt);
        EXPECT_EQ(mesh.GetFraction(), 0.0f);
        EXPECT_EQ(mesh.GetCurrentPositions()[0].x, -1.0f + float(c.stopsAt));
    }
}

TEST(FrameMeshClock, NeverReadsPastTheLastFrame)
{
    MeshSpec spec;
    spec.frames = 4;
    LoadedMesh loaded(spec);
    FrameMesh& mesh = loaded.mesh;
    mesh.SetDuration(0.3f);
    for (bool reverse : {false, true}) {
        mesh.SetReverse(reverse);
        // With 4 frames in 0.3 s a frame lasts 0.1 s. The times lie just below, on and beyond
        // frame borders and the ends, where rounding could pick a wrong frame.
        for (float t : {0.29999998f, 0.3f, 0.31f, 0.2f, 0.0999999f, -0.1f, 5.0f}) {
            mesh.SetNormalizedTime(t / 0.3f);
            const int frame = mesh.GetFrame();
            EXPECT_GE(frame, 0);
            EXPECT_LE(frame, 3);
            // The last frame has no successor to blend with, so its fraction has to be 0.
            if (frame == 3) {
                EXPECT_EQ(mesh.GetFraction(), 0.0f) << t;
            }
            // In the last frame x is -1 + 3 = 2, so a larger value would mean that the blend went
            // beyond it.
            EXPECT_LE(mesh.GetCurrentPositions()[0].x, 2.0f);
        }
    }
    // A blend halfway between two frames.
    mesh.SetReverse(false);
    // Half of 0.3 s is 1.5 frames: frame 1 with fraction 0.5, and x = -1 + 1.5 = 0.5 in both the
    // positions and the vertex buffer.
    mesh.SetNormalizedTime(0.5f);
    EXPECT_EQ(mesh.GetFrame(), 1);
    EXPECT_NEAR(mesh.GetFraction(), 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.GetCurrentPositions()[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.GetVertexBuffer().GetVertices()[0].x, 0.5f, 1e-5f);
}

TEST(FrameMeshClock, RewindJumpAndFrameRate)
{
    MeshSpec spec;
    spec.frames = 25;
    LoadedMesh loaded(spec);
    FrameMesh& mesh = loaded.mesh;
    // 25 frames have 24 steps between them, so 24 frames per second last exactly 1 s.
    mesh.SetFrameRate(24.0f);
    EXPECT_FLOAT_EQ(mesh.GetDuration(), 1.0f);
    mesh.SetDuration(0.0f);  // ignored
    EXPECT_FLOAT_EQ(mesh.GetDuration(), 1.0f);
    mesh.JumpToEnd();
    EXPECT_TRUE(mesh.IsEnded());
    EXPECT_EQ(mesh.GetFrame(), 24);
    EXPECT_EQ(mesh.GetCurrentPositions()[0].x, 23.0f);
    mesh.Rewind();
    EXPECT_TRUE(mesh.IsRewound());
    EXPECT_EQ(mesh.GetCurrentPositions()[0].x, -1.0f);
    mesh.Play();
    mesh.SetFrame(12);  // while playing, the next update moves the geometry
    EXPECT_EQ(mesh.GetCurrentPositions()[0].x, -1.0f);
    // Stopping keeps the time: frame 12 of 24 steps in 1 s is 0.5 s.
    mesh.Stop();
    mesh.Advance(0.1f);  // stopped: nothing moves
    EXPECT_FLOAT_EQ(mesh.GetTime(), 0.5f);
}

// The vertex buffer holds three vertices per face without sharing, so every third one is the first
// corner of a face.
std::vector<float> FaceUs(const FrameMesh& mesh)
{
    std::vector<float> us;
    const auto& vertices = mesh.GetVertexBuffer().GetVertices();
    for (std::size_t i = 0; i < vertices.size(); i += 3)
        us.push_back(vertices[i].u);
    return us;
}

// Faces are ordered by rising largest |u|. The two faces with 0.8 tie and must keep their order in
// the file, so 0.8 comes before -0.8.
TEST(FrameMeshLoad, USortIsStableAndOnlyForTrueOrOne)
{
    // Faces 0..3 with largest |u| 0.8, 0.2, 0.8 (by a negative u), 0.5; each
    // face starts at its own vertex, whose u tells the face apart.
    MeshSpec spec;
    // Three indices per face. The other two corners all use vertex 4, whose u is 0, so the first
    // corner alone decides the sort key.
    spec.faces = {0, 4, 4, 1, 4, 4, 2, 4, 4, 3, 4, 4};
    spec.uvs = {{0.8f, 0}, {0.2f, 0}, {-0.8f, 0}, {0.5f, 0}, {0, 0}};
    spec.vertexCountOfFrame1 = -1;
    const struct {
        const char* attribute;
        std::vector<float> order;
    } cases[] = {
        {"u-sort=\"true\"", {0.2f, 0.5f, 0.8f, -0.8f}},
        {"u-sort=\"1\"", {0.2f, 0.5f, 0.8f, -0.8f}},
        {"u-sort=\"yes\"", {0.8f, 0.2f, -0.8f, 0.5f}},
        {"", {0.8f, 0.2f, -0.8f, 0.5f}},
    };
    for (const auto& c : cases) {
        spec.attributes = c.attribute;
        // Five vertices: the spec writer makes four, so add one by hand.
        std::string xml = meshtest::MeshXml(spec);
        // The inserted element pushes the closing tag just found 27 characters on. Searching from
        // 60 further skips it; a smaller step could find the same tag again and loop forever.
        for (std::size_t at = xml.find("</frame>"); at != std::string::npos; at = xml.find("</frame>", at + 60)) {
            xml.insert(at, "<vertex x=\"0\" y=\"0\" z=\"0\"/>");
        }
        // rapidxml parses in place and its nodes point into this buffer, so the text must be
        // writable, end in a zero and outlive the document's use.
        std::vector<char> text(xml.begin(), xml.end());
        text.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        FrameMesh mesh;
        ASSERT_TRUE(mesh.Load(document.first_node())) << mesh.GetLoadError();
        EXPECT_EQ(FaceUs(mesh), c.order) << c.attribute;
    }
}

class ModelFiles : public ::testing::Test {
protected:
    // Writing the same name again replaces the earlier file, which the tests use to load different
    // content from one path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder_.Path() + "/" + name;
        testsupport::WriteFile(path, text);
        return path;
    }
    testsupport::TempFolder folder_{"framemesh-"};
    files_test::LogCapture log_;
};

TEST_F(ModelFiles, AnotherFrameCountStopsTheLoad)
{
    MeshSpec a, b, c;
    a.name = "a";
    b.name = "b";
    b.frames = 2;
    c.name = "c";
    FrameMeshModel model;
    // The default mesh has 3 frames and b has 2, so the load fails at b. Mesh a, read before it,
    // stays in the model, and c after it is not reached.
    EXPECT_FALSE(model.Load(Write("cache.xml", meshtest::CacheXml({a, b, c}))));
    ASSERT_EQ(model.GetMeshCount(), 1);
    EXPECT_EQ(model.GetMesh(0)->GetName(), "a");
    EXPECT_EQ(model.GetFrameCount(), 3);
    EXPECT_TRUE(model.FindMesh("a"));
    EXPECT_FALSE(model.FindMesh("b"));

    // Meshes are appended; the first frame count holds.
    EXPECT_TRUE(model.Load(Write("more.xml", meshtest::CacheXml({c}))));
    EXPECT_EQ(model.GetMeshCount(), 2);
    // Only the named mesh is taken from the file, so the model now holds a, c and a second c.
    // Duplicate names are accepted.
    EXPECT_TRUE(model.LoadMesh(Write("more.xml", meshtest::CacheXml({a, c})), "c"));
    EXPECT_FALSE(model.LoadMesh(Write("two.xml", meshtest::CacheXml({b})), "b"));
    EXPECT_FALSE(model.LoadMesh(Write("more.xml", meshtest::CacheXml({a})), "nothing"));
    EXPECT_EQ(model.GetMeshCount(), 3);
    // Removes a single mesh even though two are called c, which is why one c is left at index 1.
    model.RemoveMesh("c");
    EXPECT_EQ(model.GetMeshCount(), 2);
    EXPECT_EQ(model.GetMesh(1)->GetName(), "c");
    model.Clear();
    EXPECT_EQ(model.GetFrameCount(), 0);
    EXPECT_TRUE(model.Load(Write("two.xml", meshtest::CacheXml({b}))));  // the count starts anew
}

TEST_F(ModelFiles, DamagedCachesAreRefused)
{
    // Puts an intact default mesh before the damaged one, so a kept count of 1 shows that loading
    // stopped at the bad mesh without dropping the good one.
    auto spec = [](auto change) {
        MeshSpec s;
        s.name = "bad";
        change(s);
        return meshtest::CacheXml({MeshSpec(), s});
    };
    // The default mesh has four vertices, so index 4 is the first one out of range and two uvs are
    // too few. Files without a readable mesh fail without a "refused" line.
    const struct {
        const char* what;
        std::string text;
        int meshesKept;
        bool logged;
    } cases[] = {
        {"face index of V", spec([](MeshSpec& s) { s.faces = {0, 1, 4}; }), 1, true},
        {"negative face index", spec([](MeshSpec& s) { s.faces = {0, -1, 2}; }), 1, true},
        {"short frame", spec([](MeshSpec& s) { s.vertexCountOfFrame1 = 3; }), 1, true},
        {"missing uvs", spec([](MeshSpec& s) { s.uvs = {{0, 0}, {1, 1}}; }), 1, true},
        {"empty file", "", 0, false},
        {"broken XML", "<cache><mesh name=\"x\"><faces>", 0, false},
        {"no mesh", "<cache><other/></cache>", 0, false},
    };
    for (const auto& c : cases) {
        FrameMeshModel model;
        // The captured log grows over all cases, so only the difference belongs to this one.
        const int before = log_.Count("refused");
        EXPECT_FALSE(model.Load(Write("bad.xml", c.text))) << c.what;
        EXPECT_EQ(model.GetMeshCount(), c.meshesKept) << c.what;
        EXPECT_EQ(log_.Count("refused") - before, c.logged ? 1 : 0) << c.what;
        if (c.logged) {
            EXPECT_NE(log_.Text().find("bad.xml': mesh 'bad'"), std::string::npos) << log_.Text();
        }
    }
    FrameMeshModel model;
    EXPECT_FALSE(model.Load(folder_.Path() + "/missing.xml"));
}

// With no frames there is no vertex count to check the face indices 7, 8 and 9 against, and they
// are accepted. Callers must expect null positions from such a mesh.
TEST_F(ModelFiles, MeshWithoutFramesLoadsButNeverMoves)
{
    FrameMeshModel model;
    ASSERT_TRUE(model.Load(Write("empty.xml", "<cache><mesh name=\"e\"><faces><face a=\"7\" b=\"8\" c=\"9\"/></faces></mesh></cache>")));
    FrameMesh& mesh = *model.GetMesh(0);
    EXPECT_EQ(mesh.GetFrameCount(), 0);
    model.PlayAll(true);
    model.Update(0.5f);
    model.SetFrame(3);
    EXPECT_EQ(mesh.GetTime(), 0.0f);
    EXPECT_EQ(mesh.GetCurrentPositions(), nullptr);
    EXPECT_EQ(mesh.GetVertexBuffer().GetVertexCount(), 0);
}

TEST(FrameMeshLighting, GreyAcrossAndAlongTheLight)
{
    // The grey runs from low to high with the absolute cosine between light and normal: 0.2 x 255
    // = 51 across and 0.8 x 255 = 204 along. The faces of the test mesh have their normals along
    // z.
    const struct {
        math::Vector3 light;
        uint32_t grey;
    } cases[] = {
        {{1, 0, 0}, 51},    // across: low only
        {{0, 0, 1}, 204},   // along: high
        {{0, 0, -1}, 204},  // the sign does not matter
    };
    for (const auto& c : cases) {
        LoadedMesh loaded{MeshSpec()};
        FrameMesh& mesh = loaded.mesh;
        mesh.SetLighting(true);
        mesh.SetLightDirection(c.light);
        mesh.SetLightRange(0.2f, 0.8f);
        mesh.Rebuild();
        for (const Render::Vertex& v : mesh.GetVertexBuffer().GetVertices())
            EXPECT_EQ(v.color, 0xFF000000u | c.grey << 16 | c.grey << 8 | c.grey);
    }
    // Without lighting the vertices are opaque white.
    LoadedMesh unlit{MeshSpec()};
    for (const Render::Vertex& v : unlit.mesh.GetVertexBuffer().GetVertices())
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
}

TEST(FrameMeshLighting, SetAlphaChangesOnlyTheAlphaBytes)
{
    LoadedMesh loaded{MeshSpec()};
    FrameMesh& mesh = loaded.mesh;
    mesh.SetLighting(true);
    mesh.SetLightDirection(math::Vector3(1, 0, 0));
    mesh.SetLightRange(0.2f, 0.8f);
    mesh.Rebuild();
    // 0.5 x 255 = 127.5 is rounded up to 0x80. The grey 51 (0x33) stays, and no Rebuild is needed
    // for the new alpha to reach the vertices.
    mesh.SetAlpha(0.5f);
    for (const Render::Vertex& v : mesh.GetVertexBuffer().GetVertices())
        EXPECT_EQ(v.color, 0x80333333u);
    // Values above 1 are clamped to opaque, and the Rebuild below must keep that alpha while
    // computing the colors again.
    mesh.SetAlpha(3.0f);
    EXPECT_EQ(mesh.GetVertexBuffer().GetVertices()[0].color, 0xFF333333u);
    mesh.Rebuild();
    EXPECT_EQ(mesh.GetVertexBuffer().GetVertices()[0].color, 0xFF333333u);
}

TEST_F(ModelFiles, CommandsReachEveryMeshAndQueriesTheFirst)
{
    FrameMeshModel model;
    // A null mesh is refused, and the queries on an empty model return plain defaults instead of
    // failing.
    EXPECT_FALSE(model.AddMesh(nullptr));
    EXPECT_EQ(model.GetFrameCount(), 0);
    EXPECT_FALSE(model.IsPlaying());
    EXPECT_EQ(model.GetCurrentFrame(), 0.0f);

    MeshSpec a, b;
    a.name = "a";
    b.name = "b";
    a.frames = b.frames = 5;
    ASSERT_TRUE(model.Load(Write("two.xml", meshtest::CacheXml({a, b}))));
    // Five frames over 4 s make one second per frame, so times and frame numbers are equal below.
    model.SetDuration(4.0f);
    model.SetScale(math::Vector3(2, 2, 2));
    model.SetOffset(math::Vector3(1, 0, 0));
    model.SetFrame(1);
    model.Play(3);
    model.Update(1.5f);
    for (int i = 0; i < 2; ++i) {
        const FrameMesh& mesh = *model.GetMesh(i);
        EXPECT_EQ(mesh.GetScale(), math::Vector3(2, 2, 2));
        EXPECT_EQ(mesh.GetOffset(), math::Vector3(1, 0, 0));
        EXPECT_EQ(mesh.GetStopFrame(), 3);
        EXPECT_FLOAT_EQ(mesh.GetCurrentFrame(), 2.5f);  // from frame 1, time kept
    }
    // 2.5 + 1 = 3.5 passes the stop frame, so the time is set back to exactly 3.
    model.Update(1.0f);
    EXPECT_TRUE(model.IsStopped());
    EXPECT_EQ(model.GetCurrentFrame(), 3.0f);
    model.SetNormalizedTime(0.25f);
    EXPECT_EQ(model.GetCurrentFrame(), 1.0f);
    model.GetMesh(1)->SetFrame(4);
    EXPECT_EQ(model.GetCurrentFrame(), 1.0f);  // the first mesh answers
    // Restarts each mesh at time 0 and drops the stop frame 3 from the earlier Play; -1 means that
    // none is set.
    model.PlayAll(true);
    EXPECT_TRUE(model.IsPlaying());
    EXPECT_EQ(model.GetMesh(1)->GetTime(), 0.0f);
    EXPECT_EQ(model.GetMesh(1)->GetStopFrame(), -1);
    // Clearing also resets the model's own scale, not only its meshes.
    model.Clear();
    EXPECT_EQ(model.GetScale(), math::Vector3(1, 1, 1));
}

}  // namespace
