#pragma once
// Turns key presses into named messages for the layer scripts: its "keys"
// element lists keys ("VK_" names or decimal codes), each with the message
// to post when that key is pressed. It draws nothing and takes no mouse input.

#include "gui/Widget.h"

#include <map>
#include <string>

class KeyListeningWidget : public GUI::Widget {
public:
    // Built from its name and its "keys" element only.
    KeyListeningWidget(const std::string& name, const TiXmlElement* xml);

    // "KeyPress" carries the negated key code as its data.
    void AcceptMessage(const Message& message) override;

    // The Windows virtual-key code of a "VK_" name; 0 for a name not known.
    static int KeyCode(const std::string& keyName);
    const std::map<int, std::string>& GetKeys() const { return keys_; }

private:
    std::map<int, std::string> keys_;
};
