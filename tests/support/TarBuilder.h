#pragma once

// Tar archives made in memory for tests and fuzz targets.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

struct TarMember {
    std::string name;
    std::string data;
    char type = '0';  // '5' for a folder
};

// A ustar archive: one 512-byte header per member, data padded to whole
// blocks, two zero blocks at the end.
inline std::string MakeTar(const std::vector<TarMember>& members)
{
    std::string tar;
    for (const TarMember& member : members) {
        char header[512] = {};
        std::memcpy(header, member.name.data(), std::min<std::size_t>(member.name.size(), 100));
        std::snprintf(header + 100, 8, "%07o", 0644);
        std::snprintf(header + 108, 8, "%07o", 0);
        std::snprintf(header + 116, 8, "%07o", 0);
        std::snprintf(header + 124, 12, "%011o", static_cast<unsigned>(member.data.size()));
        std::snprintf(header + 136, 12, "%011o", 0);
        header[156] = member.type;
        std::memcpy(header + 257, "ustar", 6);
        std::memcpy(header + 263, "00", 2);
        std::memset(header + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : header)
            sum += c;
        std::snprintf(header + 148, 8, "%06o", sum);
        tar.append(header, sizeof header);
        tar += member.data;
        tar.append((512 - member.data.size() % 512) % 512, '\0');
    }
    tar.append(1024, '\0');
    return tar;
}

}  // namespace testsupport
