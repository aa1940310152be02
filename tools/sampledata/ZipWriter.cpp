/*
 * Packs named byte strings into a zip archive with minizip, one member after another in the given
 * order, and reports success as a single flag.
 */
#include "ZipWriter.h"

#include <minizip/zip.h>

#include <cstdio>

namespace sampledata {

bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    // Written under a temporary name, so a reader never sees half an archive.
    const std::string part = path + ".part";
    zipFile zip = zipOpen(part.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    for (const auto& [name, data] : members) {
        // Once a step fails, ok skips the remaining member calls.
        ok = ok && zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands before ok so that it runs after a failure too and releases the handle.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(part.c_str());
    return ok;
}

}  // namespace sampledata
