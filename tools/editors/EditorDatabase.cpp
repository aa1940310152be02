/*
 * Checks and resolves the file names that editors use for their databases, and loads XML documents
 * with files on disk preferred. An empty path or a null document tells the caller of failure.
 */
#include "tools/editors/EditorDatabase.h"

#include <cctype>
#include <cstdio>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"

namespace {

// The case of the letters does not matter. The casts are needed because tolower is undefined for
// negative char values.
bool EndsWithXml(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'x' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'm' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'l';
}

// Why the name is refused, or "" when it may be used.
std::string Refusal(const std::string& name)
{
    if (name.empty())
        return "it is empty";
    // C file functions stop at a NUL, so the ending checked below would not be that of the file
    // opened.
    if (name.find('\0') != std::string::npos)
        return "it holds a NUL byte";
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return "it is not relative";
    std::size_t start = 0;
    // Each part between slashes of either kind is compared whole: "a/../b.xml" is refused, while
    // "a..b.xml" passes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return "it leaves the working folder";
        start = end + 1;
    }
    if (!EndsWithXml(name))
        return "it does not end in .xml";
    return std::string();
}

// Shows a NUL as "?", so that the log entry is not cut short at it.
std::string Printable(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += c == '\0' ? '?' : c;
    return out;
}

}  // namespace

std::string ResolveEditorDatabasePath(const std::string& name)
{
    const std::string why = Refusal(name);
    if (!why.empty()) {
        LogError("Editor database \"" + Printable(name) + "\" refused: " + why);
        return std::string();
    }
    // An existing file is used under the path found for it; an empty result leads on to the
    // handling of new files.
    std::string resolved = ResolveDiskPath(name);
    if (!resolved.empty())
        return resolved;
    // A new file: its folder must exist; the file keeps its own name.
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    const std::size_t slash = slashed.rfind('/');
    if (slash == std::string::npos)
        return slashed;
    // For "data\new.xml" the folder "data" is looked up and "/new.xml" is added to the path found.
    // A name without a folder was returned above as it stands.
    const std::string folder = ResolveDiskPath(slashed.substr(0, slash));
    if (folder.empty()) {
        LogError("Editor database \"" + name + "\" refused: its folder does not exist");
        return std::string();
    }
    return folder + slashed.substr(slash);
}

std::unique_ptr<Xml::TiXmlDocument> LoadDocumentDiskFirst(const std::string& name)
{
    auto document = std::make_unique<Xml::TiXmlDocument>(name.c_str());
    // Opened once: the file found is the one read, unless a localised copy
    // stands beside it, which is read first as everywhere else.
    if (std::FILE* file = OpenDiskFileForReading(name)) {
        const std::string localised = LocalisedName(name);
        if (std::FILE* own = localised.empty() ? nullptr : OpenDiskFileForReading(localised)) {
            // Only one file stays open: the first is closed here when the localised one takes its
            // place, and ReadAndCloseFile closes the one that is read.
            std::fclose(file);
            file = own;
        }
        int size = 0;
        const std::unique_ptr<char[]> text = ReadAndCloseFile(file, &size);
        // A disk file that cannot be read or parsed ends the load with null; it does not fall back
        // to LoadFile.
        if (!text || !Xml::ParsePaddedText(*document, text.get(), static_cast<std::size_t>(size))) {
            LogError(name + ": Error while parsing XML-file");
            return nullptr;
        }
        return document;
    }
    // Reached only when the disk file could not be opened; the document then loads by the name it
    // was made with.
    if (!document->LoadFile())
        return nullptr;
    return document;
}
