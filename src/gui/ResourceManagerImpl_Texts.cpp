// The resource manager's text store: its texts are rich texts, so whatever
// builds one is compiled here, above the render library.

#include <exception>
#include <vector>

#include "foundation/FileAccess.h"
#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "foundation/ZipArchive.h"
#include "gui/TText.h"
#include "gui/TextTable.h"
#include "render/LoadStep.h"
#include "render/ResourceManagerImpl.h"

namespace Core {

namespace {

using TableReader = bool (*)(char*, const std::string&, std::vector<TextTableRow>&);

// Reads the file whole with a terminating zero byte; false when it cannot be read.
bool ReadPlainFile(const std::string& path, std::vector<char>& bytes)
{
    int size = 0;
    const std::unique_ptr<char[]> data = ReadWholeFile(path, &size, 1);
    if (!data)
        return false;
    bytes.assign(data.get(), data.get() + size + 1);
    return true;
}

// Parse errors end the load like a missing element.
bool ReadTable(TableReader reader, std::vector<char>& bytes, std::vector<TextTableRow>& rows)
{
    try {
        return reader(bytes.data(), LanguageSettings::GetLanguageName(), rows);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool ResourceManagerImpl::LoadTextTableOds(const std::string& path)
{
    std::vector<char> bytes;
    // A path too short for an extension names no archive.
    const std::string archive = path.size() >= 4 ? path.substr(0, path.size() - 4) + ".ods" : std::string();
    if (!archive.empty() && FileExists(archive)) {
        try {
            ZipArchive zip(ResolveDiskPath(archive));
            zip.ReadFile("content.xml", bytes, 1);
        } catch (const std::exception&) {
            return false;
        }
    } else if (!ReadPlainFile(path, bytes)) {
        return false;
    }
    std::vector<TextTableRow> rows;
    if (!ReadTable(&ReadOdsTextTable, bytes, rows))
        return false;
    std::vector<char>().swap(bytes);
    StoreTextTable(rows);
    return true;
}

bool ResourceManagerImpl::LoadTextTableXml(const std::string& path)
{
    std::vector<char> bytes;
    if (!ReadPlainFile(path, bytes))
        return false;
    std::vector<TextTableRow> rows;
    if (!ReadTable(&ReadXmlSpreadsheetTextTable, bytes, rows))
        return false;
    std::vector<char>().swap(bytes);
    StoreTextTable(rows);
    return true;
}

void ResourceManagerImpl::StoreTextTable(const std::vector<TextTableRow>& rows)
{
    // Row by row, so that a text may include the texts of the rows above it.
    for (const TextTableRow& row : rows) {
        bool known;
        {
            std::lock_guard<std::mutex> guard(mapMutex_);
            known = texts_.count(row.id) != 0;
        }
        // Built with no lock held: the text looks up other texts as it expands.
        std::shared_ptr<TText> text = known ? nullptr : std::make_shared<TText>(row.markup, row.style);
        if (text) {
            std::lock_guard<std::mutex> guard(mapMutex_);
            known = !texts_.try_emplace(row.id, text).second;
        }
        if (known) {
            text.reset();  // a refused text goes here, outside the mutex
            LogError("Text resource '" + row.id + "' already loaded");
        }
    }
    InvalidateDynamicTexts();
    AdvanceLoadStep();
}

std::shared_ptr<TText> ResourceManagerImpl::GetSharedText(const std::string& id)
{
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        const auto found = texts_.find(id);
        if (found != texts_.end())
            return found->second;
    }
    Log::Instance().WriteError("Not found text: " + id);
    std::lock_guard<std::mutex> guard(mapMutex_);
    if (!emptyText_)
        emptyText_ = std::make_shared<TText>();
    return emptyText_;
}

TText& ResourceManagerImpl::GetText(const std::string& id) { return *GetSharedText(id); }

}  // namespace Core
