// An XML file of the installation, the player's folder or a mod: loaded, every
// attribute read by every typed reader, the objects read from elements, the key
// map, and a value set saved and loaded again.

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <map>

#include "app/KeyMap.h"
#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/NumberText.h"
#include "foundation/VariableSet.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Loads the input through two loaders that must agree on the error, then walks the tree and checks
// the attribute readers on up to 256 elements. The expected answers come from the raw attribute
// text or from a sibling reader, so a reader and its fallback form cannot drift apart. The loaded
// document is only read: writers work on separate elements, and the value sets travel through a
// second file. The key map and the value set are checked last, on the root element alone.
constexpr int kMaxElements = 256;
constexpr const char* kMissing = "attribute-no-document-has";

// NaN never equals itself, so two readings of a NaN text would fail a plain comparison. Infinities
// of one sign pass through the second half.
bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void CheckAttribute(const TiXmlElement* element, const char* name, const char* value)
{
    // Held as a std::string so that the comparison with "true" below compares characters, not
    // addresses.
    const std::string text = value;
    FUZZ_CHECK(Xml::HasAttr(element, name));
    FUZZ_CHECK(Xml::ReadString(element, name) == text);
    FUZZ_CHECK(Xml::ReadStringOr(element, name, "fallback") == text);
    FUZZ_CHECK(Xml::ReadInt(element, name) == StringToInt(text));
    // The fallback counts only when the attribute is absent. For a text such as "abc" the answer
    // must be what ReadInt gives, even though that text is no number.
    FUZZ_CHECK(Xml::ReadIntOr(element, name, 77) == Xml::ReadInt(element, name));
    FUZZ_CHECK(SameFloat(Xml::ReadFloat(element, name), ParseFloat(text)));
    FUZZ_CHECK(SameFloat(Xml::ReadFloatOr(element, name, 7.5f), Xml::ReadFloat(element, name)));
    // Just these two exact texts are true. "TRUE" and "yes" read as false, and ReadBoolOr must say
    // false for them as well, although its fallback is true.
    FUZZ_CHECK(Xml::ReadBool(element, name) == (text == "true" || text == "1"));
    FUZZ_CHECK(Xml::ReadBoolOr(element, name, true) == Xml::ReadBool(element, name));
    FUZZ_CHECK(Xml::ReadColor(element, name) == Color(text));

    // What the writers write, the readers read back.
    TiXmlElement copy("copy");
    Xml::WriteString(&copy, "s", text);
    FUZZ_CHECK(Xml::ReadString(&copy, "s") == text);
    const int number = Xml::ReadInt(element, name);
    Xml::WriteIntAsText(&copy, "i", number);
    FUZZ_CHECK(Xml::ReadInt(&copy, "i") == number);
    Xml::WriteBool(&copy, "b", Xml::ReadBool(element, name));
    FUZZ_CHECK(Xml::ReadBool(&copy, "b") == Xml::ReadBool(element, name));
    const float real = Xml::ReadFloat(element, name);
    Xml::WriteFloat(&copy, "f", real);
    const float back = Xml::ReadFloat(&copy, "f");
    // An infinity minus itself is NaN and would fail the comparison, so non-finite values are left
    // out. The tolerance is relative above 1 and absolute below: 2000 may come back 0.002 off,
    // 0.001 only 0.000001 off.
    if (std::isfinite(real))
        FUZZ_CHECK(std::fabs(back - real) <= 1e-6f * std::max(1.0f, std::fabs(real)));
}

void CheckElement(const TiXmlElement* element)
{
    // The input can spell this very name, and then the fallbacks rightly do not apply.
    if (!element->Attribute(kMissing)) {
        FUZZ_CHECK(!Xml::HasAttr(element, kMissing));
        FUZZ_CHECK(Xml::ReadString(element, kMissing).empty());
        FUZZ_CHECK(Xml::ReadStringOr(element, kMissing, "fallback") == "fallback");
        FUZZ_CHECK(Xml::ReadIntOr(element, kMissing, 77) == 77);
        FUZZ_CHECK(Xml::ReadFloatOr(element, kMissing, 7.5f) == 7.5f);
        FUZZ_CHECK(Xml::ReadBoolOr(element, kMissing, true));
    }
    // CheckAttribute looks each value up again by name, so it relies on names being unique within
    // an element.
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        CheckAttribute(element, attribute->Name(), attribute->Value());
    // These three temporaries are dropped at once; the check is only that building them from any
    // element's attributes ends normally.
    Color{element};
    IPoint{element};
    IRect{element};
}

// Every key binding is the script of the last "Key" of its first character.
void CheckKeyMap(const TiXmlElement& root)
{
    Core::KeyMap keys;
    keys.Read(root);
    std::map<int, std::string> expected;
    for (const TiXmlElement* key = root.FirstChildElement("Key"); key; key = key->NextSiblingElement("Key")) {
        const char* name = key->Attribute("key");
        // The cast keeps a byte such as 0xE9 at 233 where plain char is signed. A missing or empty
        // key gives 0, which the range test below drops.
        const int code = name ? static_cast<unsigned char>(name[0]) : 0;
        if (code > 0 && code < Core::KeyMap::kCount)
            expected[code] = key->Attribute("script") ? key->Attribute("script") : "";
    }
    // Runs one past each end of the table: codes -1, 0 and kCount are never expected, so Get must
    // answer them with an empty string.
    for (int code = -1; code <= Core::KeyMap::kCount; ++code) {
        const auto it = expected.find(code);
        FUZZ_CHECK(keys.Get(code) == (it == expected.end() ? std::string() : it->second));
    }
}

bool SameValues(VariableSet& a, VariableSet& b, const std::vector<std::string>& names)
{
    // The loop below sees only the listed names, so a value stored under another name would show
    // up here alone.
    if (a.size() != b.size())
        return false;
    for (const std::string& name : names) {
        const int kind = a.getKind(name);
        if (kind != b.getKind(name))
            return false;
        switch (kind) {
        case VariableSet::kBool: if (a.getBool(name) != b.getBool(name)) return false; break;
        case VariableSet::kInt: if (a.getInt(name) != b.getInt(name)) return false; break;
        case VariableSet::kFloat: if (!SameFloat(a.getFloat(name), b.getFloat(name))) return false; break;
        case VariableSet::kString: if (a.getString(name) != b.getString(name)) return false; break;
        case VariableSet::kColor: if (a.getColor(name) != b.getColor(name)) return false; break;
        case VariableSet::kIPoint: if (a.getPoint(name) != b.getPoint(name)) return false; break;
        case VariableSet::kFPoint:
            if (!SameFloat(a.getFPoint(name).x, b.getFPoint(name).x) ||
                !SameFloat(a.getFPoint(name).y, b.getFPoint(name).y))
                return false;
            break;
        default: break;
        }
    }
    return true;
}

// The set written into a document, printed, loaded from the file and read.
void SaveAndLoad(const VariableSet& values, VariableSet& loaded)
{
    TiXmlElement root("Values");
    values.SaveXml(&root);
    // Printing to a file, instead of passing the element straight to LoadXml, brings escaping and
    // the text form of numbers into the trip.
    TiXmlPrinter printer;
    root.Accept(&printer);
    const std::string path = fuzz::WriteWorkFile("values.xml", printer.Str());
    Xml::TiXmlDocument document;
    FUZZ_CHECK(document.LoadFile(path.c_str()));
    loaded.LoadXml(document.RootElement());
}

// Floats keep six digits on the way through a file, so the values of one round
// trip stay what they are on the next.
void CheckValueRoundTrip(const TiXmlElement& root)
{
    VariableSet values;
    values.LoadXml(&root);
    std::vector<std::string> names;
    for (const TiXmlElement* data = root.FirstChildElement("Data"); data; data = data->NextSiblingElement("Data"))
        names.push_back(data->Attribute("name") ? data->Attribute("name") : "");
    if (values.size() == 0)
        return;
    VariableSet once, twice;
    SaveAndLoad(values, once);
    // For example 0.123456789 becomes 0.123457 in the first set and stays 0.123457 in the second.
    // Comparing the original values with the first set would fail on that loss.
    SaveAndLoad(once, twice);
    FUZZ_CHECK(SameValues(once, twice, names));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteWorkFile("fuzz.xml", fuzz::Bytes(data, size));
    Xml::TiXmlDocument document;
    const bool loaded = document.LoadFile(path.c_str());
    // The pointer is used without a test, so LoadDocument has to return a document, carrying its
    // error, for an unparsable file too.
    const std::unique_ptr<Xml::TiXmlDocument> again = Xml::LoadDocument(path);
    FUZZ_CHECK(again->Error() == document.Error());
    FUZZ_CHECK(!loaded || !document.Error());
    const TiXmlElement* root = document.RootElement();
    if (!loaded || !root)
        return 0;

    int count = 0;
    // A loop instead of recursion, so nesting depth costs no stack here. Only elements count
    // towards the limit; text and comments do not.
    for (const TiXmlNode* node = root; node && count < kMaxElements;) {
        if (const TiXmlElement* element = node->ToElement()) {
            CheckElement(element);
            ++count;
        }
        // Depth first: the first child, else the next sibling of this or an ancestor.
        if (node->FirstChild()) {
            node = node->FirstChild();
            continue;
        }
        // In <a><b><c/></b><d/></a> the climb from c stops at b, whose next sibling is d. From the
        // last node it passes the document itself and ends at null. Siblings of the root element
        // are visited as well.
        while (node && !node->NextSibling())
            node = node->Parent();
        node = node ? node->NextSibling() : nullptr;
    }
    CheckKeyMap(*root);
    CheckValueRoundTrip(*root);
    return 0;
}
