#include "game/widgets/KeyListeningWidget.h"

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/StockWidgetSupport.h"

#include <tinyxml.h>

#include <limits>
#include <unordered_map>

namespace {

using KeyTable = std::unordered_map<std::string, int>;

KeyTable MakeKeyTable()
{
    KeyTable table = {
        {"VK_BACK", 8},      {"VK_TAB", 9},       {"VK_RETURN", 13},    {"VK_SHIFT", 16},   {"VK_CONTROL", 17},
        {"VK_MENU", 18},     {"VK_PAUSE", 19},    {"VK_CAPITAL", 20},   {"VK_ESCAPE", 27},  {"VK_SPACE", 32},
        {"VK_PRIOR", 33},    {"VK_NEXT", 34},     {"VK_END", 35},       {"VK_HOME", 36},    {"VK_LEFT", 37},
        {"VK_UP", 38},       {"VK_RIGHT", 39},    {"VK_DOWN", 40},      {"VK_INSERT", 45},  {"VK_DELETE", 46},
        {"VK_LWIN", 91},     {"VK_RWIN", 92},     {"VK_APPS", 93},      {"VK_MULTIPLY", 106}, {"VK_ADD", 107},
        {"VK_SEPARATOR", 108}, {"VK_SUBTRACT", 109}, {"VK_DECIMAL", 110}, {"VK_DIVIDE", 111}, {"VK_NUMLOCK", 144},
        {"VK_SCROLL", 145},
    };
    // Digits and letters are their character codes.
    for (char c = '0'; c <= '9'; ++c)
        table[std::string("VK_") + c] = c;
    for (char c = 'A'; c <= 'Z'; ++c)
        table[std::string("VK_") + c] = c;
    for (int i = 0; i <= 9; ++i)
        table["VK_NUMPAD" + std::to_string(i)] = 96 + i;
    for (int i = 1; i <= 12; ++i)
        table["VK_F" + std::to_string(i)] = 111 + i;
    return table;
}

}  // namespace

int KeyListeningWidget::KeyCode(const std::string& keyName)
{
    // Built once, thread-safely: layer files load on loader threads too.
    static const KeyTable table = MakeKeyTable();
    const auto it = table.find(keyName);
    return it == table.end() ? 0 : it->second;
}

KeyListeningWidget::KeyListeningWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name)
{
    const TiXmlElement* keys = xml ? xml->FirstChildElement("keys") : nullptr;
    if (!keys)
        return;
    for (const TiXmlElement* key = keys->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const std::string value = Xml::ReadString(key, "value");
        const int code = value.compare(0, 3, "VK_") == 0 ? KeyCode(value) : StringToInt(value);
        keys_[code] = Xml::ReadString(key, "message");
    }
}

void KeyListeningWidget::AcceptMessage(const Message& message)
{
    if (!message.is("KeyPress"))
        return;
    const int negated = GUI::MessageDataInt(message);
    // The one data whose negation is no int names no key.
    if (negated == std::numeric_limits<int>::min())
        return;
    const auto it = keys_.find(-negated);
    if (it == keys_.end())
        return;
    Message posted(it->second);
    // While the faerie's layer is up, the key is meant for the quest under it.
    if (Core::screen.isLayerOnScreen("FaerieLayer"))
        posted.setTargetLayer("QuestLayer");
    Core::messageManager.putMessage(posted);
}
