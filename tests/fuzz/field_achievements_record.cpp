// The field's achievement record as its state file holds it: a read never
// passes the end of the data, and what it read writes back byte for byte
// (the flag as 0 or 1).

#include <algorithm>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/state/FieldAchievements.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint8_t* begin = bytes.data();
    const std::uint8_t* end = begin + bytes.size();
    const std::uint8_t* cursor = begin;
    FieldAchievements record;
    if (!record.Read(cursor, end)) {
        FUZZ_CHECK(cursor == begin);
        return 0;
    }
    FUZZ_CHECK(cursor > begin && cursor <= end);
    FUZZ_CHECK(record.chainTimes.size() <= FieldAchievements::kMaxChainTimes);
    std::vector<std::uint8_t> written;
    record.Write(written);
    FUZZ_CHECK(written.size() == static_cast<std::size_t>(cursor - begin));
    FUZZ_CHECK(written[0] == (begin[0] != 0 ? 1 : 0));
    FUZZ_CHECK(std::equal(written.begin() + 1, written.end(), begin + 1));
    return 0;
}
