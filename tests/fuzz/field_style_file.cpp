// A style's "style.xml": any bytes are read or refused; only the six kinds
// take names.

#include "fuzz/FuzzSupport.h"
#include "game/field/FieldStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("FieldStyles.xml", "<Styles><Style name=\"Fuzz\"/></Styles>");
    fuzz::WriteWorkFile("textures/fields/styles/Fuzz/style.xml", fuzz::Bytes(data, size));
    FieldStyles styles;
    styles.Load();
    FUZZ_CHECK(styles.All().size() == 1);
    FUZZ_CHECK(styles.Find("Fuzz") != nullptr);
    return 0;
}
