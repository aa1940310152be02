// A decoration group of the twelve item kinds (its water plant on a picture
// 2000 pixels high, so 200 grid rows) updated and drawn per frame, beside the
// items' pictures drawn plainly at their places ("ratio").

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Random.h"
#include "game/decorations/GroupItems.h"
#include "game/decorations/RyushkaGroup.h"
#include "game/field/FieldView.h"
#include "particles/EffectLibrary.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "sampledata/PictureWriters.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

// Made on first use and kept until the program ends, so the files stay in place for every later
// run of the benchmark.
const testsupport::TempFolder& Folder()
{
    static const testsupport::TempFolder folder("vantorel-bench-groups-");
    return folder;
}

// The benchmark library may call the benchmark function several times while it looks for an
// iteration count. The flag keeps the files and ids from being added again.
void AddResources()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    const struct {
        const char* id;
        int width, height;
        uint32_t argb;
    } pictures[] = {{"bg_bush", 64, 48, 0xFF40A040u}, {"bg_tree", 60, 140, 0xFF208030u},
                    {"bg_leaf", 20, 14, 0xFFC0A030u}, {"bg_plant", 40, 2000, 0xFF30A0A0u}};
    // Each picture is saved as a real PNG and registered under its id, the name by which the
    // group's element refers to it.
    for (const auto& p : pictures) {
        const std::string path = Folder() / (std::string(p.id) + ".png");
        sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(p.width, p.height, p.argb)));
        Core::resourceManager.AddTexture(path, p.id, "GroupBench", true, false);
    }
    const std::string fx = Folder() / "fx.xml";
    // One effect of 20 particles serves three items of the group: Effect, PendantEffect and
    // EffectMove.
    testsupport::WriteFile(fx, "<Effects version='2'><Effect name='bg_fx'><ParticleSystem numOfParticles='20' "
                               "lifeInitial='1' emitterType='point'/></Effect></Effects>");
    EffectLibrary::Instance().Load(fx, "Common");
    const std::string texts = Folder() / "texts.xml";
    // One row with an empty style gives the Text item its word under the id bg_text.
    testsupport::WriteFile(texts, "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data>"
                                  "</Cell><Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data>"
                                  "</Cell></Row><Row><Cell><Data>bg_text</Data></Cell><Cell/><Cell/><Cell/><Cell>"
                                  "<Data>Pond</Data></Cell></Row></Table></Worksheet></Workbook>");
    Core::resourceManager.LoadTextTableXml(texts);
    // A fixed seed, so the random sequence starts alike in every run of the program.
    math::SeedRand(1);
}

// Shared by the five swinging items. The points 30, 0 and 30, 140 lie on the middle line of
// bg_tree, which is 60 by 140.
const std::string kSwing = "w=\"30\" xS=\"30\" yS=\"0\" xE=\"30\" yE=\"140\" ampl=\"1.5\" fr=\"2\" m=\"40\" c=\"0.3\"";

// Places the twelve items from left to right, up to x 600. GroupFrame checks for exactly twelve
// and its plain frame repeats the Position of 50, 50, so a change here must be made there as well.
std::string GroupElement()
{
    return "<RyushkaGroup name=\"bench\"><Texture name=\"bg_bush\" x=\"0\" y=\"0\"/>"
           "<Text name=\"bg_text\" x=\"20\" y=\"60\"/>"
           "<Effect name=\"bg_fx\" x=\"80\" y=\"40\" dt=\"1\"/>"
           "<Tree name=\"bg_tree\" x=\"100\" y=\"0\" " + kSwing + "/>"
           "<PendantTexture name=\"bg_bush\" x=\"180\" y=\"20\" " + kSwing + "/>"
           "<PendantEffect name=\"bg_fx\" x=\"260\" y=\"80\" " + kSwing + "/>"
           "<Flag name=\"bg_bush\" x=\"300\" y=\"20\"/>"
           "<Butterfly name=\"bg_leaf\" x=\"0\" y=\"0\" size=\"1\"><P x=\"10\" y=\"90\"/><P x=\"90\" y=\"110\"/>"
           "<P x=\"160\" y=\"70\"/></Butterfly>"
           "<TextureMove name=\"bg_bush\" x=\"380\" y=\"0\" add=\"6\" k=\"4\" m=\"2\" c=\"0.5\"/>"
           "<EffectMove name=\"bg_fx\" x=\"440\" y=\"60\" add=\"6\" k=\"4\" m=\"2\" c=\"0.5\"/>"
           "<Chain name=\"bg_tree\" x=\"500\" y=\"0\" " + kSwing + "/>"
           "<WaterPlant name=\"bg_plant\" x=\"600\" y=\"0\" " + kSwing + " maxShift=\"9\" timescale=\"1\"/>"
           "<Position x=\"50\" y=\"50\"/></RyushkaGroup>";
}

// Builds the group from its element, then times its whole frame against a frame with only the
// pictures.
void GroupFrame(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        AddResources();
        FieldViewRect = IRect(0, 0, screen.Width(), screen.Height());
        // rapidxml parses in place and its nodes point into this string, so the string must be
        // writable and outlive the document.
        std::string text = GroupElement();
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        std::shared_ptr<Ryushka> made = CreateRyushka(*document.first_node());
        // The cast gives null both when nothing was made and when something other than a group was
        // made; the next check catches either.
        const auto group = std::dynamic_pointer_cast<RyushkaGroup>(made);
        // An item dropped during loading would make the frame look cheaper than it is, so a group
        // of any other size ends the run with an error.
        if (!group || group->Items().size() != 12) {
            state.SkipWithError("the group was not made whole");
            return;
        }
        group->UploadResources();
        // The pictures of the picture items, drawn plainly into their rects.
        std::vector<std::pair<Render::Texture*, IRect>> plain;
        // Items that are no ItemTexture, or have no texture, get no plain counterpart, so their
        // whole cost shows in the ratio. The rectangles are taken once, before any update has
        // moved an item.
        for (const auto& item : group->Items())
            if (const auto* picture = dynamic_cast<const ItemTexture*>(item.get()); picture && picture->GetTexture())
                plain.emplace_back(picture->GetTexture(), item->GetRect());

        // A fixed step of a sixtieth of a second makes the animation advance equally per frame,
        // however fast the frames run.
        const auto measured = [&] {
            screen.BeginFrame();
            group->Update(1.0f / 60.0f);
            group->Draw();
            screen.EndFrame();
        };
        const auto baseline = [&] {
            screen.BeginFrame();
            Render::device->PushMatrix();
            // The same offset as the group's Position, so the plain pictures land where the group
            // stands.
            Render::device->Translate(math::Vector3(50.0f, 50.0f, 0.0f));
            for (const auto& [texture, rect] : plain)
                texture->DrawInRectUV(rect, 0, 1, 0, 1);
            Render::device->PopMatrix();
            screen.EndFrame();
        };
        bench::RunWithRatio(state, measured, baseline);
        state.counters["items"] = 12;
        // Done inside the callback, while the window is still open.
        group->ReleaseResources();
    });
}

}  // namespace

// Real time decides the iteration count, not processor time, so time spent waiting counts too.
BENCHMARK(GroupFrame)->UseRealTime();
