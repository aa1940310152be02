/*
 * Turns a mask into a list of file names, first from one disk folder and then from the tar packs.
 * The mask is split at its last separator: the front part is resolved to a real folder, and the
 * rest becomes a folded pattern tested against each folded entry. Disk matches are filtered by
 * attributes, sorted, and given back the front part as the caller wrote it.
 */
#include "foundation/FileListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "foundation/FileAccess.h"
#include "foundation/PackedTextures.h"
#include "foundation/StringUtils.h"

namespace {

// The folder search's matching: '*' stands for any run of characters, none
// included, '?' for one; both texts are already folded.
bool SearchMatch(const std::string& pattern, const std::string& name)
{
    std::size_t p = 0, n = 0;
    // Only the latest '*' is remembered; on a mismatch it swallows one more byte and matching
    // resumes behind it. With "*.png" and "a.b.png" the first '.' matches, 'p' fails against 'b',
    // and the retry reaches the second '.'.
    std::size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can remain: "a*" matches
    // "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The order the data's own platform lists a folder in: ASCII letters compared
// in upper case, byte order between names that differ only in case.
bool ListingLess(const std::string& a, const std::string& b)
{
    // Upper case matters for bytes between 'Z' and 'a': '_' sorts after letters, so "aab" comes
    // before "a_b".
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = static_cast<unsigned char>(upper(a[i]));
        const unsigned char cb = static_cast<unsigned char>(upper(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

}  // namespace

std::vector<std::string> FindFilesOnDisk(const std::string& mask, FileAttributeFilter filter)
{
    const std::size_t split = mask.find_last_of("\\/");
    const std::string prefix = split == std::string::npos ? std::string() : mask.substr(0, split + 1);
    std::string pattern = ToLowerUtf8(mask.substr(prefix.size()));
    // Without this, names that hold no dot would fail the match.
    if (pattern == "*.*")
        pattern = "*";

    std::string folder = ".";
    if (!prefix.empty()) {
        // The trailing separator is dropped, except when it is the whole prefix and so names the
        // root.
        folder = ResolveDiskPath(prefix.size() > 1 ? prefix.substr(0, prefix.size() - 1) : prefix);
        if (folder.empty())
            return {};
    }

    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !SearchMatch(pattern, ToLowerUtf8(name)))
            continue;
        struct stat info;
        const std::string path = folder + "/" + name;
        // Follows links, so a link to a folder counts as a folder and a dangling link is skipped.
        if (::stat(path.c_str(), &info) != 0)
            continue;
        const std::uint32_t attributes = S_ISDIR(info.st_mode) ? FileAttributeFilter::kFolder : 0;
        if (filter.Passes(attributes))
            names.push_back(name);
    }
    ::closedir(dir);
    // The folder's own order is arbitrary; mount and listing order should not be.
    std::sort(names.begin(), names.end(), ListingLess);
    for (std::string& name : names)
        name.insert(0, prefix);
    return names;
}

std::vector<std::string> FindFiles(const std::string& mask, FileAttributeFilter filter)
{
    std::vector<std::string> names = FindFilesOnDisk(mask, filter);
    const PackedTextures& packs = PackedTextures::Instance();
    if (packs.IsLoaded()) {
        // The filter is not applied to pack entries, and a name found in both places is listed
        // twice.
        std::vector<std::string> packed = packs.FindFiles(mask);
        names.insert(names.end(), std::make_move_iterator(packed.begin()), std::make_move_iterator(packed.end()));
    }
    return names;
}
