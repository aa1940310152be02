#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A zip archive read member by member, whole into memory. Failures throw
// std::runtime_error naming the archive or the member.
class ZipArchive {
public:
    static constexpr std::size_t kDefaultSizeLimit = 64u << 20;

    ZipArchive();
    explicit ZipArchive(const std::string& path);
    virtual ~ZipArchive();

    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Closes an open archive, then opens the path as it is.
    void Open(const std::string& path);
    // The member (letter case ignored) followed by extraBytes zero bytes. A member
    // larger than the size limit, or one that does not inflate to its stated size,
    // throws "cannot read file <name>".
    void ReadFile(const std::string& member, std::vector<char>& out, std::size_t extraBytes = 0);

    void SetSizeLimit(std::size_t bytes) { sizeLimit_ = bytes; }

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::size_t sizeLimit_ = kDefaultSizeLimit;
};
