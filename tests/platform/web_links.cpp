// The link rule: which addresses may reach the desktop, and the address an
// Internet shortcut file names.

#include "platform/ShellOpen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Letter case of the scheme does not matter, but a host must remain once user name and port are
// set aside: user@ and :80 alone are refused. Square brackets must come as a pair around an
// address, with nothing but a port or path after them.
TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAndNoBlanks)
{
    // The start of the address is 20 characters long, so the filler brings it to exactly the
    // limit, and one more letter goes over it.
    const std::string longest = "https://example.org/" + std::string(Platform::kMaxWebAddressLength - 20, 'a');
    const struct {
        std::string address;
        bool passes;
    } cases[] = {
        {"https://example.org/x", true},
        {"HtTpS://example.org", true},
        {"http://user@example.org:8080/a?b#c", true},
        {"http://[::1]:80/", true},
        {"http://example.org?q=1", true},
        {"https://\xC3\xA9t\xC3\xA9.example/", true},  // UTF-8 host
        {longest, true},
        {longest + "a", false},                          // 2,049 bytes
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://[]/", false},
        {"http://[:]/", false},
        {"http://[::1/", false},
        {"http://[::1]evil.example/", false},
        {"http://[::1]]/", false},
        {"http://a]/", false},
        {"http://a b", false},
        {"http://a\tb", false},
        {"http://a\x7F", false},
        {std::string("https://a\0b", 11), false},
        {"http://a\r", false},
        {" http://a", false},
        {"file:///etc/passwd", false},
        {"javascript:x", false},
        {"C:\\a.exe", false},
        {"ftp://example.org", false},
        {"httpx://example.org", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.passes, Platform::IsWebAddress(c.address)) << c.address;
}

// The first URL line inside the right section wins, whatever sections come before or after. Key
// and section names ignore letter case and surrounding blanks, and a leading UTF-8 byte order mark
// is skipped.
TEST(WebAddress, ShortcutTextGivesTheUrlOfItsSectionOnly)
{
    // A key has to match in full, so URLS and MyURL do not count, and a header without its closing
    // bracket opens no section. Each such text gives an empty address.
    const struct {
        const char* text;
        const char* address;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.org/x\r\n", "https://example.org/x"},
        {"[InternetShortcut]\nURL=https://example.org/x", "https://example.org/x"},
        {"\xEF\xBB\xBF[InternetShortcut]\nURL=https://a", "https://a"},
        {"  [ internetshortcut ]  \n\t url \t= https://a \r\n", "https://a"},
        {"[Other]\nURL=https://wrong\n[InternetShortcut]\nIconIndex=0\nURL=https://right\nURL=https://second\n",
         "https://right"},
        {"[InternetShortcut]\nURL=https://a\n[Other]\nURL=https://b\n", "https://a"},
        {"[InternetShortcut]\n[Other]\nURL=https://b\n", ""},
        {"URL=https://before-any-section\n", ""},
        {"[InternetShortcut]\nURLS=https://a\nMyURL=https://b\n", ""},
        {"[InternetShortcut]\nURL=\n", ""},
        {"[InternetShortcut]\nURL=http://a b\n", "http://a b"},  // refused later, not here
        {"[InternetShortcut\nURL=https://a\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.address, Platform::InternetShortcutAddress(c.text)) << c.text;
}

}  // namespace
