// The quest scenes' swaying and crawling objects against their pictures drawn
// plainly. "ratio" is the objects' frame time over the plain drawing's:
// a 200 x 400 mesh pendulum with five impulses, updated and drawn, against
// its picture as one quad; 100 bugs with their trails, updated and drawn,
// against their glow pictures drawn once each.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/objects/QuestBugs.h"
#include "game/quest/objects/QuestPendulum.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "support/TempFolder.h"

namespace {

// Each byte is 0xC0, alpha included, so the picture is one even grey at 192 of 255 opacity, with
// no holes.
void WritePicture(const std::string& path, int w, int h)
{
    std::vector<unsigned char> pixels(std::size_t(w) * h * 4, 0xC0);
    Render::WritePngBgraBottomUp(path, w, h, pixels.data());
}

// Needs a live GL window, since it ends with the upload. Two ids carry the prefix that Descriptor
// passes on, so a textureId of "bo_wide" stands for "auto_Earth_bo_wide". "EarthBug" has no prefix
// and is named by neither descriptor here.
void LoadPictures(const testsupport::TempFolder& folder)
{
    WritePicture(folder.Path() + "/wide.png", 200, 400);
    WritePicture(folder.Path() + "/glow.png", 16, 16);
    WritePicture(folder.Path() + "/trail.png", 32, 8);
    std::ofstream(folder.Path() + "/list.xml")
        << "<Resources><Textures2D group='BenchObjects' basePath='" << folder.Path() << "/'>"
        << "<texture2D id='auto_Earth_bo_wide' path='wide.png' biteMask='true'/>"
        << "<texture2D id='auto_Earth_bo_glow' path='glow.png'/><texture2D id='EarthBug' path='trail.png'/>"
        << "</Textures2D></Resources>";
    Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
    Core::resourceManager.UploadGroup("BenchObjects");
}

// The parsed document is local and gone on return, so the descriptor must not hold on to the
// element it is built from.
std::unique_ptr<QuestItemDescriptor> Descriptor(const std::string& xml)
{
    TiXmlDocument document;
    Xml::ParsePaddedText(document, xml);
    return std::make_unique<QuestItemDescriptor>(document.RootElement(), "auto_Earth_");
}

// Starts with a space and leaves the tag open: the callers put it after their own attributes, then
// close the tag or add an attributes child.
const char* kPicture = " angle='0' xZoom='1' yZoom='1' alpha='255' color='#FFFFFF' enabled='false' visible='true'";

void PendulumVersusOneQuad(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        testsupport::TempFolder folder("vantorel-bench-objects-");
        LoadPictures(folder);
        // With y pointing up, (400, 500) is the middle of the picture's top edge: the centre is at
        // y 300 and half of the 400 height is 200.
        auto descriptor = Descriptor(std::string("<picture objectId='p' textureId='bo_wide' x='400' y='300'") +
                                     kPicture +
                                     "><attributes upX='400' upY='500' amplitude='12' frequency='2'/></picture>");
        math::SeedRand(1);
        Quest::QuestPendulum pendulum(descriptor.get());
        // Comes before the impulses, whose value grids below take their size from Nodes().
        pendulum.Init();
        // The five impulses get dx 10, 6, 2, -2 and -6 at localY 0, 80, 160, 240 and 320, spread
        // over the 400 high picture.
        for (int i = 0; i < 5; ++i) {
            Quest::PendulumImpulse impulse;
            impulse.dx = 10 - 4 * i;
            impulse.localY = 80 * i;
            // One zero per mesh node, sized from the first entry of Nodes(), so the mesh must not
            // be empty and its entries must be equally long.
            impulse.values.assign(pendulum.Nodes().size(), std::vector<float>(pendulum.Nodes()[0].size(), 0.0f));
            pendulum.Impulses().push_back(impulse);
        }
        const auto mesh = [&] {
            screen.BeginFrame();
            // Keeps the five impulses alive and young.
            for (auto& impulse : pendulum.Impulses())
                impulse.time = 0.5f;
            pendulum.Update(1.0f / 60.0f);
            pendulum.Draw();
            screen.EndFrame();
        };
        // Uses the descriptor the pendulum was built on, so both halves show the same picture at
        // the same place.
        const auto plain = [&] {
            screen.BeginFrame();
            descriptor->DrawPicture();
            screen.EndFrame();
        };
        bench::RunWithRatio(state, mesh, plain);
    });
}
BENCHMARK(PendulumVersusOneQuad)->Unit(benchmark::kMicrosecond);

void BugsVersusPlainGlows(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        testsupport::TempFolder folder("vantorel-bench-bugs-");
        LoadPictures(folder);
        auto orbitDescriptor = Descriptor(std::string("<picture objectId='o' textureId='bo_glow' x='0' y='0'") +
                                          kPicture + "/>");
        auto bugsDescriptor = Descriptor(std::string("<picture objectId='b' textureId='bo_glow' x='0' y='0'") +
                                         kPicture + "><attributes count='100'/></picture>");
        math::SeedRand(1);
        QuestItemSet items;
        // One layer of the bench's own, holding every bug.
        auto orbit = std::make_unique<Quest::QuestBugOrbit>(orbitDescriptor.get());
        // Takes the addresses of the descriptor and the item set, so both are declared earlier and
        // outlive it.
        Quest::QuestBugsItem bugs(bugsDescriptor.get(), &items);
        bugs.Init();
        // The orbit gets bare pointers while Bugs() keeps the owners, so no bug may leave that
        // list while the orbit is still drawn.
        for (const auto& bug : bugs.Bugs())
            orbit->bugs.push_back(bug.get());
        // Two seconds of crawling, 120 steps of 1/60, so that timing does not begin with bugs
        // fresh from Init.
        for (int i = 0; i < 120; ++i)
            bugs.Update(1.0f / 60.0f);
        // Fetched once out here, which keeps the lookup out of the plain frame's time.
        Render::Texture* glow = bugsDescriptor->GetTexture();
        // The update goes through the item but the drawing through the orbit, which is why the
        // orbit had to be filled by hand.
        const auto crawling = [&] {
            screen.BeginFrame();
            bugs.Update(1.0f / 60.0f);
            orbit->Draw();
            screen.EndFrame();
        };
        const auto plain = [&] {
            screen.BeginFrame();
            // Taking off 8 centres the 16 x 16 glow on the bug. The cast drops the fraction first:
            // x 100.7 becomes 100, and the picture starts at 92.
            for (const auto& bug : bugs.Bugs())
                glow->Draw(IPoint(static_cast<int>(bug->position.x) - 8, static_cast<int>(bug->position.y) - 8));
            screen.EndFrame();
        };
        bench::RunWithRatio(state, crawling, plain);
    });
}
BENCHMARK(BugsVersusPlainGlows)->Unit(benchmark::kMicrosecond);

}  // namespace
