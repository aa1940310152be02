// Internet shortcut texts and addresses: whatever the link rule lets through
// is an http or https address with a host, short enough and free of blanks
// and control bytes.

#include <cstring>
#include <strings.h>

#include "fuzz/FuzzSupport.h"
#include "platform/ShellOpen.h"

namespace {

void CheckPassing(const std::string& address)
{
    if (!Platform::IsWebAddress(address))
        return;
    FUZZ_CHECK(address.size() <= Platform::kMaxWebAddressLength);
    std::size_t start = 0;
    if (strncasecmp(address.c_str(), "http://", 7) == 0)
        start = 7;
    else if (strncasecmp(address.c_str(), "https://", 8) == 0)
        start = 8;
    FUZZ_CHECK(start != 0);
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte > 0x20 && byte != 0x7F);
    }
    // Something of a host, not only a user part or a port, before the path.
    const std::size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    FUZZ_CHECK(authority.find_first_not_of("@:[]") != std::string::npos);
    // A bracketed host is followed by nothing but a port.
    const std::size_t at = authority.rfind('@');
    const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    if (!host.empty() && host[0] == '[') {
        const std::size_t close = host.find(']');
        FUZZ_CHECK(close != std::string::npos);
        FUZZ_CHECK(close + 1 == host.size() || host[close + 1] == ':');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    const std::string address = Platform::InternetShortcutAddress(input);
    // The value comes from inside the text, whole lines apart.
    FUZZ_CHECK(address.find('\n') == std::string::npos);
    FUZZ_CHECK(address.empty() || input.find(address) != std::string::npos);
    CheckPassing(address);
    CheckPassing(input);
    for (const std::string& line : fuzz::Lines(input))
        CheckPassing(line);
    return 0;
}
