/*
 * Builds small cloths from XML text and checks how a SpringMesh reads its settings, corrects its
 * springs, applies gravity and wind, and decides which updates make a step. A typical test puts
 * the nodes at known points, calls Relax, Integrate or Update, and compares positions. Gravity,
 * wind and the frame rate are globals shared by the meshes, so tests that set them depend on the
 * fixture to put them back.
 */
#include <gtest/gtest.h>

#include "faerie/faerie_support.h"
#include "foundation/files_fixture.h"
#include "scenegraph/cloth/SpringMesh.h"

using faerietest::RapidText;

namespace {

SpringMesh Mesh(const std::string& text)
{
    RapidText xml(text);
    return SpringMesh(xml.Root());
}

// Both positions get the same point so that the node starts at rest, with no displacement left
// between them. The index has to name an existing node.
void Place(SpringMesh& mesh, int i, float x, float y)
{
    SpringMesh::Node& n = mesh.Nodes()[std::size_t(i)];
    n.position = n.previous = math::Vector3(x, y, 0.0f);
}

// Gravity, wind and the frame rate as the test sets them, restored after.
class ClothGlobals : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetClothGravity(math::Vector3());
        SetClothDefaultWind(math::Vector3());
        SetClothFrameRateOverride(-1);
    }
};

using SpringMeshRelax = ClothGlobals;
using SpringMeshStep = ClothGlobals;

} // namespace

TEST_F(SpringMeshRelax, SpringsPullPushAndSeparate)
{
    // With stiffness 1 and d the distance, k = 0.5 x (d x d / (d x d + rest x rest) - 0.5), and
    // each node moves by k x d. For d = 4 and a rest length of 2, k = 0.5 x (16 / 20 - 0.5) =
    // 0.15, so both ends move 0.6 inwards; for d = 1 the sign turns and they move 0.15 apart.
    const struct {
        const char* spring;
        float ax, bx;  // start
        float endA, endB;
    } cases[] = {
        {"restlength='0'", 0.0f, 4.0f, 2.0f, 2.0f},                       // both on the midpoint
        {"restlength='2' stiffness='1'", 0.0f, 4.0f, 0.6f, 3.4f},         // k = 0.15
        {"restlength='2' stiffness='1'", 0.0f, 1.0f, -0.15f, 1.15f},      // k = 0.5 x (1/5 - 0.5) < 0
        {"restlength='2' separator='true'", 0.0f, 1.0f, -0.5f, 1.5f},     // 2 apart around 0.5
        {"restlength='2' separator='1'", 3.0f, 3.0f, 2.0f, 4.0f},         // together: along x
        {"restlength='2' separator='true'", 0.0f, 3.0f, 0.0f, 3.0f},      // farther than 2: unmoved
        {"restlength='2' separator='yes' stiffness='1'", 0.0f, 4.0f, 0.6f, 3.4f},  // an ordinary spring
    };
    for (const auto& c : cases) {
        // One relaxation keeps the expected ends to a single correction; the default of 2 would
        // correct the spring a second time.
        SpringMesh mesh = Mesh(std::string("<Cloth relaxations='1'><spring nodes='0, 1' ") + c.spring + "/></Cloth>");
        ASSERT_EQ(mesh.Nodes().size(), 2u);
        Place(mesh, 0, c.ax, 0.0f);
        Place(mesh, 1, c.bx, 0.0f);
        mesh.Relax();
        EXPECT_NEAR(mesh.Nodes()[0].position.x, c.endA, 1e-5f) << c.spring;
        EXPECT_NEAR(mesh.Nodes()[1].position.x, c.endB, 1e-5f) << c.spring;
    }
}

TEST_F(SpringMeshRelax, FixedRestrictedAndWeightlessNodes)
{
    SpringMesh mesh = Mesh("<Cloth relaxations='1' fixed='0' restricted='2, 3'>"
                           "<spring nodes='0, 1' restlength='0'/><spring nodes='3,2'/></Cloth>");
    ASSERT_EQ(mesh.Nodes().size(), 4u);
    EXPECT_EQ(mesh.Nodes()[0].state, SpringMesh::Fixed);
    EXPECT_EQ(mesh.Nodes()[2].state, SpringMesh::Restricted);
    mesh.SetNodeAnchor(0, math::Vector3(1, 1, 0));
    Place(mesh, 0, 1.0f, 1.0f);
    Place(mesh, 1, 5.0f, 1.0f);
    for (int i : {2, 3}) {
        mesh.SetNodeNormal(i, math::Vector3(0, 1, 0));
        mesh.Nodes()[std::size_t(i)].mass = 0.0f;  // a pair of no weight: moves nothing
    }
    Place(mesh, 2, 0.0f, -0.5f);
    Place(mesh, 3, 9.0f, 0.5f);
    mesh.Relax();
    EXPECT_EQ(mesh.Nodes()[0].position, math::Vector3(1, 1, 0));
    // The free node takes both shares of the correction: onto the fixed one.
    EXPECT_NEAR(mesh.Nodes()[1].position.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mesh.Nodes()[2].position.y, 0.0f);  // back on the plane
    EXPECT_FLOAT_EQ(mesh.Nodes()[3].position.y, 0.5f);  // on the open side
    // The pair stands 9 apart along x, so an unchanged x shows that their spring applied no
    // correction when the masses add up to 0.
    EXPECT_FLOAT_EQ(mesh.Nodes()[3].position.x, 9.0f);
    mesh.SetNodeAnchor(99, math::Vector3(1, 1, 1));  // no such node: nothing
}

TEST_F(SpringMeshStep, GravityWindAndTheStepRate)
{
    SpringMesh mesh = Mesh("<Cloth fluidity='1' density='2'><spring nodes='0, 1' restlength='0'/></Cloth>");
    EXPECT_FLOAT_EQ(mesh.inverseDensity, 0.5f);
    SetClothDefaultWind(math::Vector3(1, 0, 0));
    EXPECT_EQ(ClothWind, math::Vector3(1, 0, 0));
    // Integrate reads the current wind, not the default: 3 x 0.5 (the inverse density) x 0.01
    // gives the 0.015 expected below, where the default would give 0.005. Gravity is scaled by the
    // node's mass instead: -0.02 for mass 1, -0.04 for mass 2.
    ClothWind = math::Vector3(3, 0, 0);  // a gust
    EXPECT_EQ(ClothDefaultWind, math::Vector3(1, 0, 0));
    SetClothGravity(math::Vector3(0, -2, 0));
    mesh.Nodes()[1].mass = 2.0f;
    mesh.Integrate();
    EXPECT_TRUE(mesh.Nodes()[0].position.IsEqual(math::Vector3(0.015f, -0.02f, 0), 1e-6f));
    EXPECT_TRUE(mesh.Nodes()[1].position.IsEqual(math::Vector3(0.015f, -0.04f, 0), 1e-6f));
    EXPECT_EQ(mesh.Nodes()[0].previous, math::Vector3(0, 0, 0));

    const struct {
        int fps;
        std::vector<bool> steps;
    } rates[] = {{300, {true, false, false, true, false, false, true}}, {100, {true, true, true, true}},
                 {0, {true, true}}};
    // At 300 frames a second one update in three makes a step, at 100 each one does. Only y is
    // compared, so the loop relies on the gravity set above still pulling; without it no update
    // would seem to step.
    for (const auto& r : rates) {
        SetClothFrameRateOverride(r.fps);
        SpringMesh m = Mesh("<Cloth fluidity='1'><spring nodes='0, 1' restlength='0'/></Cloth>");
        for (std::size_t i = 0; i < r.steps.size(); ++i) {
            const float before = m.Nodes()[0].position.y;
            m.Update();
            EXPECT_EQ(m.Nodes()[0].position.y != before, r.steps[i]) << r.fps << " fps, update " << i;
        }
    }
}

TEST_F(SpringMeshStep, ReadingDefaultsAndCopies)
{
    SpringMesh plain = Mesh("<Cloth><spring nodes='0 1'/></Cloth>");
    EXPECT_FLOAT_EQ(plain.fluidity, 0.0f);  // an element without "fluidity" does not move freely
    EXPECT_EQ(plain.relaxations, 2);
    EXPECT_FLOAT_EQ(plain.inverseDensity, 1.0f);
    EXPECT_EQ(plain.GetVertexBuffer(), nullptr);
    SpringMesh empty = Mesh("<Cloth relaxations='5'/>");
    EXPECT_TRUE(empty.Nodes().empty());
    EXPECT_EQ(empty.relaxations, 5);
    empty.Update();
    empty.Draw();

    SpringMesh original = Mesh("<Cloth fluidity='0.5'><spring nodes='0, 2' restlength='3' stiffness='0.5'/></Cloth>");
    Place(original, 2, 7.0f, 0.0f);
    SpringMesh copy(original);
    EXPECT_FLOAT_EQ(copy.fluidity, 0.5f);
    ASSERT_EQ(copy.Nodes().size(), 3u);
    EXPECT_FLOAT_EQ(copy.Nodes()[2].position.x, 7.0f);
    copy.Nodes()[2].position.x = 1.0f;
    EXPECT_FLOAT_EQ(original.Nodes()[2].position.x, 7.0f);
    EXPECT_FLOAT_EQ(copy.Springs()[0].restLength, 3.0f);
}

TEST_F(SpringMeshStep, EntriesOutsideTheNodesAreSkippedWithALogLine)
{
    // The entries are logged while the mesh is being constructed, so the capture has to exist
    // first.
    files_test::LogCapture log;
    SpringMesh mesh = Mesh("<Cloth fixed='1, 7, -1, x' restricted='0, 9' density='0'>"
                           "<spring nodes='0, 1'/><spring nodes='1000000000, 0'/><spring nodes='-1, 0'/>"
                           "<spring nodes='3'/><spring/><spring nodes='4096, 0'/>"
                           "<node index='5000'/><node/><triangle nodes='0, 1, 9'/></Cloth>");
    EXPECT_EQ(mesh.Nodes().size(), 2u);
    EXPECT_EQ(mesh.Springs().size(), 1u);
    EXPECT_EQ(mesh.Nodes()[1].state, SpringMesh::Fixed);
    EXPECT_EQ(mesh.Nodes()[0].state, SpringMesh::Restricted);
    EXPECT_FLOAT_EQ(mesh.inverseDensity, 1.0f);
    // Five of the six springs go: 1000000000 and 4096 lie past the last index allowed, 4095, -1
    // lies before the first, and two do not name a pair.
    EXPECT_EQ(log.Count("is skipped"), 5);
    EXPECT_EQ(log.Count("names no node"), 5);  // 7, -1, 9, 5000 and a node entry without index
    EXPECT_EQ(log.Count("is not positive"), 1);
    mesh.Update();
    // Springs grow the array up to 4096 nodes.
    EXPECT_EQ(Mesh("<Cloth><spring nodes='4095, 0'/></Cloth>").Nodes().size(), 4096u);
}
