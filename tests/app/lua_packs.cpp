#include <cstring>

#include "lua_support.h"

namespace {

// A tar file with the given entries: 512-byte headers (name, size, checksum)
// followed by the data padded to 512 bytes, then two empty blocks.
std::string TarOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string tar;
    for (const auto& [name, data] : entries) {
        char header[512] = {};
        std::strncpy(header, name.c_str(), 99);
        std::snprintf(header + 100, 8, "%07o", 0644);
        std::snprintf(header + 124, 12, "%011o", static_cast<unsigned>(data.size()));
        header[156] = '0';
        std::memcpy(header + 257, "ustar", 6);
        std::memset(header + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : header) sum += c;
        std::snprintf(header + 148, 8, "%06o", sum);
        tar.append(header, sizeof header);
        tar += data;
        tar.append((512 - data.size() % 512) % 512, '\0');
    }
    tar.append(1024, '\0');
    return tar;
}

class LuaPacks : public LuaTest {};

// One test, because the packs of the working folder are mounted once per process.
TEST_F(LuaPacks, PackedScriptsComeBeforeTheDiskAndKeepTheirNames) {
    WriteFile("scripts.tar", TarOf({{"scripts/both.lua", "which = 'pack'"},
                                    {"scripts/broken.lua", "x = = 1"}}));
    WriteFile("scripts/both.lua", "which = 'disk'");
    WriteFile("scripts/disk_only.lua", "diskOnly = true");

    Lua_RunFile("Scripts\\Both.lua");
    EXPECT_EQ(GlobalAs<std::string>("which"), "pack");
    Lua_RunFile("scripts/disk_only.lua");
    EXPECT_TRUE(GlobalAs<bool>("diskOnly"));
    EXPECT_TRUE(LogLines().empty());

    Lua_RunFile("scripts/broken.lua");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "LUA: Compile error. File: scripts/broken.lua");
    EXPECT_EQ(lines[1], "  [string \"scripts/broken.lua\"]:1: unexpected symbol near '='");
}

}  // namespace
