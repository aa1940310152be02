// The settings file "Settings.xml": any bytes parse or are refused, and what
// parses keeps the settings' own rules.

#include "fuzz/FuzzSupport.h"
#include "game/app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartupSettings settings;
    std::string error;
    if (!ParseSettings(fuzz::Bytes(data, size), settings, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(settings.premium || !settings.showCollectorLogo);
    FUZZ_CHECK(settings.hasAppName || settings.appName.empty());
    return 0;
}
