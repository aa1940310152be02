// "FieldStyles.xml": any bytes are read or refused; at most sixteen styles,
// each under its own name.

#include "fuzz/FuzzSupport.h"
#include "game/field/FieldStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("FieldStyles.xml", fuzz::Bytes(data, size));
    FieldStyles styles;
    styles.Load();
    FUZZ_CHECK(styles.All().size() <= static_cast<std::size_t>(FieldStyles::kStyles));
    for (const auto& [name, style] : styles.All())
        FUZZ_CHECK(style.name == name);
    return 0;
}
