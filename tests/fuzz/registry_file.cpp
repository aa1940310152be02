// The per-user "Registry.xml" that holds the installation folder: whatever it
// holds, the answer is empty or the stored text followed by "Base\".

#include "fuzz/FuzzSupport.h"
#include "game/widgets/ExtrasButton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = InstallPathFromRegistryText(fuzz::Bytes(data, size));
    FUZZ_CHECK(path.empty() || (path.size() > 5 && path.compare(path.size() - 5, 5, "Base\\") == 0));
    return 0;
}
