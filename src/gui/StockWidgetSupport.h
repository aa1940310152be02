#pragma once
// What the stock widgets share: texture and text lookups by id, the layout
// reading of captions, the one sample player and the cursor calls.

#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "foundation/XmlForward.h"

class Message;
class TText;

namespace Render {
class Texture;
}

namespace GUI {

// The resource manager's texture of the id; null for an empty id.
Render::Texture* StockTexture(const TiXmlElement* element, const char* attribute);
// Plays through the application's sound output; nothing for an empty name.
void PlayStockSample(const std::string& name);
void PostStockMessage(const std::string& publisher, const std::string& data);
// "x", "y" of the element's first child; false (offset untouched) without one.
bool ReadFirstChildPoint(const TiXmlElement* element, IPoint& point);
// A "text"-like element: the text-table entry of "id", else the content as
// rich text; false when neither is there.
bool ReadStockText(const TiXmlElement* element, TText& text);
// The data read as a decimal integer; 0 when it is not one.
int MessageDataInt(const Message& message);

void CursorNormal();
void CursorActive();
void CursorPressed();

}  // namespace GUI
