#include "game/state/PlayerFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "foundation/FileAccess.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/state/ProfilePath.h"

namespace PlayerFile {

namespace {

std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string TimeStamp()
{
    const LocalTime now = GetLocalTimeNow();
    return std::to_string(now.year) + TwoDigits(now.month) + TwoDigits(now.day) + '-' + TwoDigits(now.hour)
           + TwoDigits(now.minute) + TwoDigits(now.second);
}

// Renames without ever replacing an existing file; errno EEXIST when taken.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: test first, then rename.
    if (::access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

std::unique_ptr<TiXmlDocument> Parse(const std::string& text)
{
    // Byte for byte, whatever the declaration says: a name typed in another
    // code page must read back as it was written, and TinyXML's UTF-8 mode
    // would take the byte after a stray lead byte into the character.
    const std::string_view bom = "\xEF\xBB\xBF";
    const std::size_t skip = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    auto document = std::make_unique<TiXmlDocument>();
    if (!Xml::ParsePaddedText(*document, text.data() + skip, text.size() - skip, TIXML_ENCODING_LEGACY)
        || !document->RootElement())
        return nullptr;
    return document;
}

ReadResult Read(const std::string& path, std::unique_ptr<TiXmlDocument>& document)
{
    document.reset();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only a file that is not there is missing; one that is there but
        // does not open must not be replaced as if it were.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        return status.type() == std::filesystem::file_type::not_found ? ReadResult::kMissing
                                                                      : ReadResult::kUnreadable;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return ReadResult::kUnreadable;
    document = Parse(text);
    return document ? ReadResult::kLoaded : ReadResult::kUnreadable;
}

int GameInfoVersion(const TiXmlDocument* document)
{
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* info = root ? root->FirstChildElement("GameInfo") : nullptr;
    return info ? Xml::ReadInt(info, "version") : 0;
}

std::string KeepAsBackup(const std::string& path)
{
    const std::string base = path + '.' + TimeStamp();
    for (int counter = 0; counter < 1000; ++counter) {
        const std::string backup = base + (counter ? '-' + std::to_string(counter) : std::string()) + ".bak";
        if (RenameNoReplace(path, backup)) {
            ForgetFolderListing(path);
            return backup;
        }
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

bool CopyDefault(const std::string& installationFile, const std::string& destination)
{
    int size = 0;
    const std::unique_ptr<char[]> bytes = ReadWholeFile(installationFile, &size);
    if (!bytes)
        return false;
    const std::string text(bytes.get(), static_cast<std::size_t>(size));
    return Parse(text) && WriteFileSafely(destination, text);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::exists(b, error))
        return std::filesystem::equivalent(a, b, error);
    return std::filesystem::equivalent(FolderOf(a), FolderOf(b), error);
}

Setup PreparePlayerFile(const std::string& installationFile, const std::string& dataFolder)
{
    Setup setup;
    int size = 0;
    const std::unique_ptr<char[]> bytes = ReadWholeFile(installationFile, &size);
    const std::string text = bytes ? std::string(bytes.get(), static_cast<std::size_t>(size)) : std::string();
    const std::unique_ptr<TiXmlDocument> installation = Parse(text);
    if (installation)
        setup.installationVersion = Xml::ReadString(installation->RootElement(), "version");

    const std::string live = JoinPath(dataFolder, kFileName);
    if (IsSameFile(installationFile, live))
        return setup;

    std::unique_ptr<TiXmlDocument> current;
    const ReadResult state = Read(live, current);
    if (!installation) {
        // Nothing to copy: whatever the player has stays as it is.
        setup.failed = state == ReadResult::kMissing;
        return setup;
    }
    if (state == ReadResult::kMissing) {
        setup.copied = WriteFileSafely(live, text);
        setup.failed = !setup.copied;
        return setup;
    }
    if (GameInfoVersion(current.get()) == GameInfoVersion(installation.get()))
        return setup;

    setup.backup = KeepAsBackup(live);
    if (setup.backup.empty()) {
        // Keep the player's file rather than lose it to the new default.
        setup.failed = true;
        return setup;
    }
    setup.replaced = WriteFileSafely(live, text);
    setup.failed = !setup.replaced;
    return setup;
}

}  // namespace PlayerFile
