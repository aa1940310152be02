// The line form and the XML form of a property store: whatever the input,
// reading never fails, and after one round through its text every value
// reads back the same.

#include <string>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/DataElem.h"
#include "game/state/PlayerFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);

    DataElemSet lines;
    lines.FromText(input);
    DataElemSet second;
    second.FromText(lines.ToText());
    DataElemSet third;
    third.FromText(second.ToText());
    FUZZ_CHECK(third == second);
    FUZZ_CHECK(second.Size() == lines.Size());

    if (const auto document = PlayerFile::Parse(input)) {
        DataElemSet read;
        read.ReadXml(document->RootElement());
        TiXmlElement once("r");
        read.WriteXml(&once);
        DataElemSet back;
        back.ReadXml(&once);
        TiXmlElement twice("r");
        back.WriteXml(&twice);
        DataElemSet last;
        last.ReadXml(&twice);
        FUZZ_CHECK(last == back);
        FUZZ_CHECK(back.Size() == read.Size());
    }
    return 0;
}
