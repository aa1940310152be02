// Morpher files: the input's first byte picks the form. Even: the rest is the
// XML, loaded with no twin beside it. Odd: the rest is a twin beside a valid
// XML; a twin that is refused must leave the XML's morphs and its own twin.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/FileAccess.h"
#include "fuzz/FuzzSupport.h"
#include "game/decorations/MorphMap.h"

namespace {

const char* const kValidXml =
    "<M><Morpher name='v' lifetime='1' position='1,2' transparent_src='1' dst_texture_id='fuzz_picture'>"
    "<vertex src='0,0,0' p='0.5' q='0.2' dst='4,4,0'/><vertex src='4,0,0' dst='4,0,0'/>"
    "<vertex src='0,4,0' dst='0,4,0'/><triangle indices='0,1,2'/></Morpher></M>";

std::string ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void Exercise(const MorphMap& map)
{
    for (const std::string& name : map.Names()) {
        const std::shared_ptr<Morpher> morph = map.Find(name);
        FUZZ_CHECK(morph && morph->GetVertexCount() % 3 == 0);
        morph->Start();
        morph->cycled = true;
        for (int i = 0; i < 3; ++i)
            morph->Update(0.4f);
        morph->SetProgress(0.5f);
        const float progress = morph->GetProgress();
        FUZZ_CHECK(!(progress < 0.0f) && !(progress > 1.0f));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest = fuzz::Bytes(data + 1, size - 1);
    MorphMap map;
    if ((data[0] & 1) == 0) {
        fuzz::WriteWorkFile("fuzz.bin", "");
        RemoveFile("fuzz.bin");
        map.Load(fuzz::WriteWorkFile("fuzz.xml", rest));
        Exercise(map);
        return 0;
    }
    static const std::string validTwin = [] {
        MorphMap first;
        fuzz::WriteWorkFile("valid.bin", "");
        RemoveFile("valid.bin");
        first.Load(fuzz::WriteWorkFile("valid.xml", kValidXml));
        return ReadAll("valid.bin");
    }();
    FUZZ_CHECK(!validTwin.empty());
    fuzz::WriteWorkFile("valid.bin", rest);
    map.Load("valid.xml");
    std::vector<std::pair<std::string, std::shared_ptr<Morpher>>> morphs;
    std::string error;
    if (!MorphMap::ReadTwin(rest.data(), rest.size(), morphs, error)) {
        // Refused whole: the XML's morph, and the twin written again.
        FUZZ_CHECK(map.Names() == std::vector<std::string>{"v"});
        FUZZ_CHECK(ReadAll("valid.bin") == validTwin);
    }
    Exercise(map);
    return 0;
}
