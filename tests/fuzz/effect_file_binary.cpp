// Binary effect files (".pbi"), read and reloaded by the library: a damaged
// file leaves the library as it was; one that reads whole runs a copy of every
// prototype for a few steps.

#include "fuzz/FuzzSupport.h"
#include "particles/EffectLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EffectLibrary& library = EffectLibrary::Instance();
    library.Clear();
    const std::string path = fuzz::WriteWorkFile("fx.pbi", fuzz::Bytes(data, size));
    const bool read = library.ReadBinaryFile(path, "Common");
    FUZZ_CHECK(read || library.Count() == 0);
    library.ReloadBinary(path, "Common");
    if (read) {
        for (const std::string name : {"", "a", "A"}) {
            std::unique_ptr<ParticleEffect> copy = library.Copy(name);
            copy->Reset();
            for (int i = 0; i < 3; ++i)
                copy->Update(0.25f);
        }
    }
    library.Clear();
    return 0;
}
