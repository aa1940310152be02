// Resource lists: any bytes are read or refused by a resource manager of the
// run's own, and every texture the list declared can be asked for afterwards.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "render/ResourceManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("list.xml", fuzz::Bytes(data, size));
    Core::ResourceManagerImpl manager;
    manager.LoadResourceFile("list.xml");
    for (const char* id : {"logo", "stone", "panel", "LoadLogo2", ""})
        if (manager.HasTexture(id))
            FUZZ_CHECK(manager.GetTexture(id) != nullptr);
    return 0;
}
