/*
 * Fills a shared map of named texture morphs from morpher files and hands out shared handles to
 * them. Load takes the binary twin when it can, and otherwise parses the XML and writes a twin for
 * the next time. Both ways gather the morphs in a local list, which Insert moves into the map
 * under the lock, so reading and parsing stay outside it. WriteRecord and the reading side
 * (ReadTwin, then Morpher::ParseBinary) share one byte layout that carries no version mark: a
 * field changed in one must change in the other.
 */
#include "game/decorations/MorphMap.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"

namespace {

using Node = rapidxml::xml_node<char>;
using Morphs = std::vector<std::pair<std::string, std::shared_ptr<Morpher>>>;

// The one-byte length of a twin's strings.
constexpr std::size_t kMaxTwinString = 255;

bool NameIs(const Node* node, const char* name)
{
    // The children of an element include its text nodes, hence the check of the type before the
    // name.
    return node->type() == rapidxml::node_element && std::string_view(node->name(), node->name_size()) == name;
}

std::string Attr(const Node* node, const char* name) { return Xml::RapidReadString(node, name); }

// The place text up to its second comma: x and y without the z.
std::string PlaceWithoutZ(const std::string& text)
{
    const std::size_t first = text.find(',');
    // "12,34,5" has its second comma at 5 and gives "12,34"; a text with fewer than two commas
    // comes back whole.
    const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    return second == std::string::npos ? text : text.substr(0, second);
}

// Gathers a twin in memory in the layout MorphBinaryReader takes apart: numbers in four bytes,
// flags in one, strings behind a length byte.
class TwinWriter {
public:
    void Int32(int32_t value)
    {
        const auto bits = uint32_t(value);
        // Low byte first whatever the machine's own order: 258 goes out as 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(char((bits >> shift) & 0xFF));
    }
    void Float(float value)
    {
        int32_t bits = 0;
        // The bits are copied, not converted, so the float read back is the same one: 1.0 is
        // 0x3F800000 and goes out as 00 00 80 3F.
        std::memcpy(&bits, &value, sizeof bits);
        Int32(bits);
    }
    void Byte(bool on) { bytes_.push_back(on ? 1 : 0); }
    // False for a text the length byte cannot hold.
    bool String(const std::string& text)
    {
        // Checked before anything is written: 255 characters still fit, 256 would wrap the length
        // byte to 0.
        if (text.size() > kMaxTwinString)
            return false;
        bytes_.push_back(char(uint8_t(text.size())));
        bytes_ += text;
        return true;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// One twin record of a "Morpher" element; false for a text too long for it.
bool WriteRecord(TwinWriter& out, const Node* element)
{
    // The name belongs to the map, so ReadTwin reads it before handing the rest of the record to
    // Morpher::ReadBinary. A text that does not fit only clears the flag; the caller then throws
    // the whole output away.
    bool fits = out.String(Attr(element, "name"));
    const auto onOrTrue = [&](const char* name) {
        const std::string text = Attr(element, name);
        // The two transparency flags also accept "true", as in Morpher::ParseXml; the other flags
        // take just "1".
        return text == "1" || text == "true";
    };
    const bool transparentSource = onOrTrue("transparent_src");
    out.Byte(transparentSource);
    if (!transparentSource)
        fits = out.String(Attr(element, "src_texture_id")) && fits;
    const bool transparentDestination = onOrTrue("transparent_dst");
    out.Byte(transparentDestination);
    if (!transparentDestination)
        fits = out.String(Attr(element, "dst_texture_id")) && fits;
    out.Float(ParseFloat(Attr(element, "lifetime")));
    out.Byte(Attr(element, "source_fading") == "1");
    out.Byte(Attr(element, "flip_h") == "1");
    out.Byte(Attr(element, "flip_v") == "1");
    // A missing attribute means smoothing is on; one that is present must be "1" to keep it on.
    out.Byte(!Xml::RapidHasAttr(element, "time_smoothing") || Attr(element, "time_smoothing") == "1");
    fits = out.String(Attr(element, "position")) && fits;

    int32_t vertices = 0;
    int32_t triangles = 0;
    // The counts stand before their records in the twin, so the children are counted in a pass of
    // their own.
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        vertices += NameIs(child, "vertex") ? 1 : 0;
        triangles += NameIs(child, "triangle") ? 1 : 0;
    }
    out.Int32(vertices);
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        if (!NameIs(child, "vertex"))
            continue;
        fits = out.String(PlaceWithoutZ(Attr(child, "src"))) && fits;
        out.Float(ParseFloat(Attr(child, "p")));
        out.Float(ParseFloat(Attr(child, "q")));
        fits = out.String(PlaceWithoutZ(Attr(child, "dst"))) && fits;
    }
    out.Int32(triangles);
    for (const Node* child = element->first_node(); child; child = child->next_sibling())
        if (NameIs(child, "triangle"))
            fits = out.String(Attr(child, "indices")) && fits;
    return fits;
}

// The XML read whole (zero-ended) and parsed; false when it cannot be read,
// with a log line when it does not parse.
bool ParseXmlFile(const std::string& fileName, std::unique_ptr<char[]>& text, rapidxml::xml_document<char>& document)
{
    int size = 0;
    // rapidxml parses in place and its nodes point into this buffer, so the caller must keep the
    // text for as long as it uses the document.
    text = ReadWholeFile(fileName, &size, 1);
    if (!text)
        return false;
    try {
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error& e) {
        LogError("Morpher file " + fileName + " does not parse: " + e.what());
        return false;
    }
    // A document without a root gives false with no log line; callers may therefore use
    // first_node() unchecked after true.
    return document.first_node() != nullptr;
}

bool WriteTwin(const std::string& fileName, const Node* root)
{
    const std::string binary = MorphMap::BinaryName(fileName);
    std::vector<const Node*> elements;
    for (const Node* child = root->first_node(); child; child = child->next_sibling())
        if (NameIs(child, "Morpher"))
            elements.push_back(child);

    // Only the morphs that build go into the twin, so that reading it gives
    // what the XML gives.
    std::vector<const Node*> valid;
    for (const Node* element : elements) {
        Morpher::Description description;
        std::string error;
        // Parsing alone makes no Morpher, so no texture is looked up here. The reason for a
        // refusal is not reported by this pass.
        if (Morpher::ParseXml(element, description, error))
            valid.push_back(element);
    }
    TwinWriter out;
    // The number of valid elements, since ReadTwin expects exactly that many records. With none
    // the twin is four zero bytes, which later reads as a good, empty file.
    out.Int32(int32_t(valid.size()));
    for (const Node* element : valid) {
        if (!WriteRecord(out, element)) {
            // A twin without it would hide it from every later Load.
            LogError("Morpher file " + fileName + ": morpher \"" + Attr(element, "name").substr(0, 64) +
                     "\" has a text of 256 bytes or more; the file gets no binary twin");
            // An older twin would still be preferred by Load and would hide the XML, so it goes
            // too. The log line cuts the name at 64 characters because the name itself may be the
            // long text.
            if (FileExists(binary))
                RemoveFile(binary);
            return false;
        }
    }
    return WriteFileSafely(binary, out.Bytes());
}

}  // namespace

MorphMap& MorphMap::Get()
{
    // A local static is made on the first call, and the language makes that safe when two threads
    // arrive together.
    static MorphMap map;
    return map;
}

std::string MorphMap::BinaryName(const std::string& fileName)
{
    if (fileName.size() < 4)
        return std::string();
    // The ending is not looked at: "tree.xml" gives "tree.bin", and a name of just four characters
    // gives ".bin".
    return fileName.substr(0, fileName.size() - 4) + ".bin";
}

bool MorphMap::ReadTwin(const char* data, std::size_t size, Morphs& morphs, std::string& error)
{
    morphs.clear();
    MorphBinaryReader reader(data, size);
    int32_t count = 0;
    if (!reader.ReadInt32(count)) {
        error = "no morpher count";
        return false;
    }
    // A record takes at least one byte, so a larger count must be damage and is refused before the
    // loop.
    if (count > 0 && std::size_t(count) > reader.Left()) {
        error = "a morpher count " + std::to_string(count) + " beyond the file";
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!reader.ReadString(name)) {
            error = "a record cut short";
            morphs.clear();
            return false;
        }
        std::shared_ptr<Morpher> morph = Morpher::ReadBinary(reader, error);
        if (!morph) {
            // ReadBinary has put its reason into the text; the name is set before it. The morphs
            // read so far are dropped, so the caller never gets part of a file.
            error = "morpher \"" + name + "\": " + error;
            morphs.clear();
            return false;
        }
        morphs.emplace_back(name, std::move(morph));
    }
    return true;
}

void MorphMap::Insert(Morphs& morphs)
{
    // One lock for the whole list: a Find from another thread sees either none or all of this
    // insertion. A name already present gets the new morph, and within one file the last of two
    // equal names wins.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [name, morph] : morphs)
        morphs_[name] = std::move(morph);
}

void MorphMap::Load(const std::string& fileName)
{
    const std::string binary = BinaryName(fileName);
    if (binary.empty()) {
        LogError("Morpher file name \"" + fileName + "\" is too short to name its binary twin");
        return;
    }
    Morphs morphs;
    if (ResourceFileExists(binary)) {
        // Through the packs first, where the existence check may have found it.
        FileStream stream;
        stream.Open(binary);
        std::string bytes;
        // A negative size is refused here, before it is turned into an unsigned length.
        bool read = stream.IsOpen() && stream.GetSize() >= 0;
        if (read) {
            bytes.resize(std::size_t(stream.GetSize()));
            read = stream.Read(bytes.data(), bytes.size()) == bytes.size();
        }
        // Stands for a failed open or short read; ReadTwin replaces it with its own reason.
        std::string error = "it cannot be read";
        if (read && ReadTwin(bytes.data(), bytes.size(), morphs, error)) {
            Insert(morphs);
            return;
        }
        LogError("Morpher file " + binary + " is refused (" + error + "); " + fileName + " is read instead");
    }

    // Declared before the document so that it is destroyed after it, as the nodes point into this
    // text.
    std::unique_ptr<char[]> text;
    rapidxml::xml_document<char> document;
    if (!ParseXmlFile(fileName, text, document))
        return;
    const Node* root = document.first_node();
    for (const Node* child = root->first_node(); child; child = child->next_sibling()) {
        if (!NameIs(child, "Morpher"))
            continue;
        const std::string name = Attr(child, "name");
        std::string error;
        std::shared_ptr<Morpher> morph = Morpher::CreateFromXml(child, error);
        if (!morph) {
            LogError("Morpher file " + fileName + ": morpher \"" + name + "\" is dropped: " + error);
            // One bad element costs only itself; the rest of the file still loads.
            continue;
        }
        morphs.emplace_back(name, std::move(morph));
    }
    Insert(morphs);
    // The morphs are in the map by now, so a twin that cannot be written does not fail the load. A
    // refused twin is replaced here.
    WriteTwin(fileName, root);
}

bool MorphMap::WriteBinary(const std::string& fileName)
{
    // The map is left alone and an existing twin is not consulted, which makes this the call that
    // brings a twin up to date with an edited XML.
    if (BinaryName(fileName).empty()) {
        LogError("Morpher file name \"" + fileName + "\" is too short to name its binary twin");
        return false;
    }
    std::unique_ptr<char[]> text;
    rapidxml::xml_document<char> document;
    if (!ParseXmlFile(fileName, text, document))
        return false;
    return WriteTwin(fileName, document.first_node());
}

void MorphMap::Unload(const std::string& fileName)
{
    // The names come from the XML even when Load used the twin; if the XML cannot be read, nothing
    // is erased. It is read before the lock is taken.
    const std::unique_ptr<Xml::TiXmlDocument> document = Xml::LoadDocument(fileName);
    if (!document)
        return;
    const TiXmlElement* root = document->RootElement();
    if (!root)
        return;
    std::vector<std::string> names;
    for (const TiXmlElement* e = root->FirstChildElement("Morpher"); e; e = e->NextSiblingElement("Morpher"))
        names.push_back(Xml::ReadString(e, "name"));
    std::lock_guard<std::mutex> lock(mutex_);
    // Erased by name alone, so an entry another file has since put under the same name goes as
    // well.
    for (const std::string& name : names)
        morphs_.erase(name);
}

void MorphMap::Reload(const std::string& fileName)
{
    Unload(fileName);
    // Load still prefers a readable twin, and between the two calls Find gives null for these
    // names.
    Load(fileName);
}

std::shared_ptr<Morpher> MorphMap::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = morphs_.find(name);
    // The handle is copied while the lock is held, so the morph stays alive even if its entry is
    // erased right afterwards.
    return it == morphs_.end() ? nullptr : it->second;
}

void MorphMap::Clear()
{
    std::map<std::string, std::shared_ptr<Morpher>> old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        old.swap(morphs_);
    }
    // The morphs go outside the lock: their device buffers are released then.
}

std::vector<std::string> MorphMap::Names() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    // In the map's order, sorted by name.
    for (const auto& entry : morphs_)
        names.push_back(entry.first);
    return names;
}
