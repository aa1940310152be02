/*
 * Loads XML text from the packs or from disk into a TinyXML document. LoadFile resets the
 * document, tries the packs, turns to ReadTextFile when they give no text, and parses the result
 * through ParsePaddedText.
 */
#include "foundation/XmlDocument.h"

#include <algorithm>
#include <cstring>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/PackedTextures.h"

namespace {

constexpr std::size_t kUtf8MaxBytes = 4;

// A disk file read as text (CR LF becomes LF): its length on disk, or -1 when
// no file opened.
long ReadTextFile(const std::string& name, std::string& text)
{
    std::FILE* file = OpenLocalisedFileForReading(name, "rb");
    if (!file)
        return -1;
    long length = 0;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::max(std::ftell(file), 0L);
    if (length > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        text.resize(static_cast<std::size_t>(length));
        text.resize(std::fread(&text[0], 1, text.size(), file));
        std::size_t out = 0;
        for (std::size_t in = 0; in < text.size(); ++in) {
            // Compacts in place, dropping a CR only when an LF follows: "a\r\nb" becomes "a\nb",
            // while a lone CR stays.
            if (!(text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n'))
                text[out++] = text[in];
        }
        text.resize(out);
    }
    std::fclose(file);
    // The length on disk, not the text's size, lets LoadFile tell an empty file (0) from one whose
    // bytes could not be read.
    return length;
}

}  // namespace

namespace Xml {

bool ParsePaddedText(::TiXmlDocument& document, const char* text, std::size_t length, TiXmlEncoding encoding)
{
    const char* const end = text ? static_cast<const char*>(std::memchr(text, '\0', length)) : nullptr;
    std::string padded(text ? text : "", end ? static_cast<std::size_t>(end - text) : (text ? length : 0));
    padded.append(kUtf8MaxBytes, '\0');
    document.Parse(padded.c_str(), nullptr, encoding);
    return !document.Error();
}

bool TiXmlDocument::LoadFile(const char* fileName, TiXmlEncoding encoding)
{
    // Copied first, since fileName may point into the document's own value, which SetValue
    // replaces.
    const std::string name = fileName ? fileName : "";
    Clear();
    ClearError();
    location.Clear();
    SetValue(name);

    std::string text;
    const PackedTextures& packs = PackedTextures::Instance();
    if (packs.IsLoaded()) {
        if (const PackedSpan entry = packs.Find(name))
            text.assign(entry.data, static_cast<std::size_t>(entry.size));
    }
    if (text.empty()) {
        const long length = ReadTextFile(name, text);
        if (length < 0) {
            ErrorMessage("File not found", name);
            return false;
        }
        // An empty file fails quietly, with no box and no Error(), so callers must also look for a
        // root element.
        if (length == 0)
            return false;
    }
    if (text.empty()) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }

    if (!ParsePaddedText(*this, text, encoding)) {
        ErrorMessage("XML", name + ": Error while parsing XML-file");
        return false;
    }
    return true;
}

bool TiXmlDocument::LoadFile(TiXmlEncoding encoding)
{
    const std::string name = ValueStr();
    return LoadFile(name.c_str(), encoding);
}

}  // namespace Xml
