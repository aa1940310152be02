#pragma once
// The table of loaded bitmap fonts by name, and the current font. Records are
// shared and replaced whole when a name is declared again, so a font that is
// printing or measuring stays whole while a loader thread reads a list. The
// table takes a leaf lock of its own; drawing and the current font belong to
// the main thread, lookups and measuring by name to any thread.

#include <memory>
#include <string>

namespace Render {

class BitmapFont;
class FontDescription;

// Logs "Font already loaded" with the name when it is in the table; the name
// gets a new record filled from the description either way.
void LoadFont(const FontDescription& description);
// The name gets a copy of the source's record (the same picture), flagged as an
// alias. An unknown source gives an empty alias.
void AliasFont(const std::string& name, const std::string& sourceName);
// In the table with an uploaded picture.
bool IsFontLoaded(const std::string& name);
// IsFontLoaded, else logs `Font "<name>" is not loaded.` and gives false.
bool CheckFont(const std::string& name);
// CheckFont, then the record; an unknown name gets an empty record.
std::shared_ptr<BitmapFont> GetFont(const std::string& name);
// The record when the table has the name, else null; nothing is logged.
std::shared_ptr<BitmapFont> FindFont(const std::string& name);
// A loaded font that is no alias decodes and uploads its picture again, or
// releases it.
void ReloadFont(const std::string& name);
void ReleaseFont(const std::string& name);

// The current font becomes the record, and its picture is bound to stage 0
// with linear filtering: combine mode 0, or 2 for BindFontTexture. A font
// without a picture is logged and binds nothing.
void BindFont(const std::string& name);
void BindFont(const FontDescription& description);
void BindFontTexture(const std::string& name);
void BindFontTexture(const FontDescription& description);
// Null until the first BindFont.
std::shared_ptr<BitmapFont> GetCurrentFont();

// lineHeight x scale, truncated.
int GetCurrentFontHeight();
int GetFontHeight(const std::string& name);
float GetFontNarrowSpaceFactor(const std::string& name);
void SetFontSpacing(const std::string& name, int spacing);
void SetCurrentFontSpacing(int spacing);
// spaceWidth + spacing + the extra space width; -10 when not loaded.
int GetSpaceAdvance(const std::string& name);

}  // namespace Render
