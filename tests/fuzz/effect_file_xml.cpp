// XML effect files of both versions, read by the library; what reads is saved
// in the binary form (version-2 emitters only) and read back.

#include "fuzz/FuzzSupport.h"
#include "particles/EffectLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EffectLibrary& library = EffectLibrary::Instance();
    library.Clear();
    const std::string path = fuzz::WriteWorkFile("fx.xml", fuzz::Bytes(data, size));
    if (library.ReadXmlFile(path, "Common")) {
        const std::size_t count = library.Count();
        if (library.Save("saved.pbi")) {
            library.Clear();
            FUZZ_CHECK(library.ReadBinaryFile("saved.pbi", "Common"));
            FUZZ_CHECK(library.Count() == count);
        }
    }
    library.Clear();
    return 0;
}
