#pragma once
// The field's looks, one style per level style name: "FieldStyles.xml" names
// the sixteen styles, and each style's "textures\fields\styles\<name>\style.xml"
// gives its tiles, their colours, the background gradient and the colour of
// decorations in the depth.

#include <array>
#include <map>
#include <vector>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/XmlDocument.h"

enum FieldStyleKind { StyleStrata = 0, StyleTransh, StyleBgTop, StyleBgMiddle, StyleBgBottom, StyleBgEmpty };

struct FieldStyle {
    static constexpr int kKinds = 6;
    static const char* const kKindIds[kKinds];

    std::string name;
    // Texture names without the leading "#"; empty when the style names none.
    std::array<std::string, kKinds> textures;
    std::array<Color, kKinds> colors{};
    Color color1;
    Color color0;
    Color ryushkaDepthColor;

    // "Textures" / "Texture" and "Background" under the root of "style.xml".
    void Read(const TiXmlElement* root, const std::string& fileName);
};

class FieldStyles {
public:
    static constexpr int kStyles = 16;

    // "FieldStyles.xml", then the "style.xml" of every style in name order.
    void Load(const std::string& fileName = "FieldStyles.xml");
    // The style names of the first "Style" and its next siblings, at most 16.
    void ReadNames(const TiXmlElement* root, const std::string& fileName);

    // "textures\fields\styles\" + name + "\style.xml".
    static std::string StyleFile(const std::string& name);
    // "textures\fields\styles\" + name + "\caustics\caustic".
    static std::string CausticsPrefix(const std::string& name);

    // The style of the name, made empty when there is none.
    FieldStyle& Get(const std::string& name);
    const FieldStyle* Find(const std::string& name) const;
    const std::map<std::string, FieldStyle>& All() const { return styles_; }
    // The name of style number `index` (the file's order), empty when the file has none there.
    const std::string& NameAt(int index) const;

private:
    std::map<std::string, FieldStyle> styles_;
    std::vector<std::string> names_;
};
