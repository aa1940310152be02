// The Air quest's settings file from the input's bytes, read by the tree's
// and the altar's Init, then a storm, pushes, a flash and a few updates; and
// the same bytes read as the clouds' and the movie's save records.

#include <filesystem>
#include <string>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/air/QuestAirAltarTop.h"
#include "game/quest/air/QuestAirMovie.h"
#include "game/quest/air/QuestAirSky.h"
#include "game/quest/air/QuestAirTree.h"

namespace {

// Builds the descriptor that each quest object below is constructed from, always placed at 400,
// 300. Both strings are pasted into the XML unescaped, so they must already be well formed, with
// attribute values in single quotes; the callers pass literals, not input bytes.
std::unique_ptr<QuestItemDescriptor> Descriptor(const std::string& id, const std::string& attributes)
{
    TiXmlDocument document;
    FUZZ_CHECK(Xml::ParsePaddedText(document, "<picture objectId='" + id + "' textureId='' x='400' y='300'>"
                                              "<attributes " + attributes + "/></picture>"));
    return std::make_unique<QuestItemDescriptor>(document.RootElement(), "auto_Air_");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    // The relative folder is created inside the work folder, before the settings file that goes
    // into it.
    std::filesystem::current_path(fuzz::WorkFolder().Path());
    std::filesystem::create_directories("QuestLevels");
    fuzz::WriteWorkFile("QuestLevels/AirQuest_Settings.xml", input);

    // Declared before the tree, which is handed its raw pointer, so it is destroyed after the
    // tree.
    auto treeDescriptor = Descriptor("tree", "class='QuestAirTree'");
    Quest::QuestAirTree tree(treeDescriptor.get());
    tree.Init();
    tree.AcceptMessage("StartStorm");
    for (int i = 0; i < 30; ++i) {
        tree.Update(0.1f);
        tree.MouseMove(IPoint(600, 400));
        // Three seconds of storm in all, the presses moving from x 300 to 329.
        tree.MouseDown(IPoint(300 + i, 300));
    }
    tree.AcceptMessage("StopStorm");
    tree.Update(0.1f);

    auto altarDescriptor = Descriptor("altar", "name='air_altar' timefly='12' rad='6' amp='4' timer='0'");
    Quest::QuestAirAltarTop altar(altarDescriptor.get());
    altar.Init();
    altar.AcceptMessage("lightning");
    for (int i = 0; i < 40; ++i) {
        // The pointer sweeps from (380, 290) to (653, 407) over two seconds of updates.
        altar.MouseMove(IPoint(380 + 7 * i, 290 + 3 * i));
        altar.Update(0.05f);
    }

    // The bytes as save records: a load succeeds or changes nothing.
    auto cloudDescriptor = Descriptor("cloud", "class='BadCloud' size_min='1' size_max='1' speed='10'");
    Quest::QuestBadCloud cloud(cloudDescriptor.get());
    cloud.Init();
    FUZZ_CHECK(OpenSaveStreamOnBytes(input));
    // The state is checked only after a successful load, but the update below runs either way.
    if (cloud.LoadState())
        FUZZ_CHECK(cloud.GetState() >= 0 && cloud.GetState() <= 2);
    // Closes the cloud's turn with the save stream before the movie opens it on the same bytes.
    ResetSaveStream();
    cloud.Update(0.1f);

    QuestItemSet items;
    auto movieDescriptor = Descriptor("movie", "class='QuestAirMovie'");
    Quest::QuestAirMovie movie(movieDescriptor.get(), items);
    movie.Init();
    FUZZ_CHECK(OpenSaveStreamOnBytes(input));
    // The duration test also rejects NaN, since NaN > 0 is false.
    if (movie.LoadState())
        FUZZ_CHECK(movie.GetState() >= 0 && movie.GetState() <= 3 && movie.GetDuration() > 0.0f);
    ResetSaveStream();
    for (int i = 0; i < 10; ++i)
        movie.Update(0.2f);
    return 0;
}
