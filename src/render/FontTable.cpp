#include "render/FontTable.h"

#include <map>
#include <mutex>

#include "foundation/Log.h"
#include "render/BitmapFont.h"
#include "render/FontDescription.h"
#include "render/Image.h"
#include "render/Texture.h"

namespace Render {

namespace {

struct Table {
    std::mutex mutex;  // leaf: held only for the map operations
    std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
};

Table& Fonts() {
    static Table table;
    return table;
}

// Main thread only: the record and the name it was bound by (an alias's record
// carries its source's name).
std::shared_ptr<BitmapFont> currentFont;
std::string currentFontName;

// The record of the name, added empty when missing.
std::shared_ptr<BitmapFont> FindOrAdd(const std::string& name) {
    Table& t = Fonts();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::shared_ptr<BitmapFont>& font = t.fonts[name];
    if (!font) font = std::make_shared<BitmapFont>();
    return font;
}

void Store(const std::string& name, std::shared_ptr<BitmapFont> font) {
    Table& t = Fonts();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.fonts[name] = std::move(font);
}

bool IsUploaded(const BitmapFont& font) { return font.texture && !font.texture->NeedsUpload(); }

// The current font becomes the record; its picture, when it has one, is bound.
void Select(const std::string& name, uint32_t combineMode) {
    CheckFont(name);
    std::shared_ptr<BitmapFont> font = FindOrAdd(name);
    currentFont = font;
    currentFontName = name;
    if (!font->texture) return;
    font->texture->SetBilinear(true);
    if (combineMode == 0)
        font->texture->Bind(0, 0);
    else
        font->texture->BindDefault();
}

}  // namespace

void LoadFont(const FontDescription& description) {
    if (FindFont(description.name)) LogErrorCaptioned("Font already loaded", description.name);
    auto font = std::make_shared<BitmapFont>();
    description.CopyTo(*font);
    Store(description.name, std::move(font));
}

void AliasFont(const std::string& name, const std::string& sourceName) {
    std::shared_ptr<BitmapFont> source = FindFont(sourceName);
    auto font = source ? std::make_shared<BitmapFont>(*source) : std::make_shared<BitmapFont>();
    font->isAlias = true;
    Store(name, std::move(font));
}

std::shared_ptr<BitmapFont> FindFont(const std::string& name) {
    Table& t = Fonts();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto it = t.fonts.find(name);
    return it == t.fonts.end() ? nullptr : it->second;
}

bool IsFontLoaded(const std::string& name) {
    const std::shared_ptr<BitmapFont> font = FindFont(name);
    return font && IsUploaded(*font);
}

bool CheckFont(const std::string& name) {
    if (IsFontLoaded(name)) return true;
    LogError("Font \"" + name + "\" is not loaded.");
    return false;
}

std::shared_ptr<BitmapFont> GetFont(const std::string& name) {
    CheckFont(name);
    return FindOrAdd(name);
}

void ReloadFont(const std::string& name) {
    const std::shared_ptr<BitmapFont> font = FindFont(name);
    if (!font || !font->texture || font->isAlias) return;
    // An upload keeps a device texture it already has: release it first, so that
    // the picture decoded again is the one shown.
    std::lock_guard<std::recursive_mutex> lock(DecodeBufferLock());
    font->texture->Release();
    font->texture->LoadImage(std::string());
    font->texture->Upload(true);
}

void ReleaseFont(const std::string& name) {
    const std::shared_ptr<BitmapFont> font = FindFont(name);
    if (font && IsUploaded(*font) && !font->isAlias) font->texture->Release();
}

void BindFont(const std::string& name) { Select(name, 0); }
void BindFont(const FontDescription& description) { Select(description.name, 0); }
void BindFontTexture(const std::string& name) { Select(name, 2); }
void BindFontTexture(const FontDescription& description) { Select(description.name, 2); }

std::shared_ptr<BitmapFont> GetCurrentFont() { return currentFont; }

int GetCurrentFontHeight() {
    return currentFont ? int(float(currentFont->lineHeight) * currentFont->scale) : 0;
}

int GetFontHeight(const std::string& name) {
    const std::shared_ptr<BitmapFont> font = GetFont(name);
    return int(float(font->lineHeight) * font->scale);
}

float GetFontNarrowSpaceFactor(const std::string& name) { return GetFont(name)->narrowSpaceFactor; }

void SetFontSpacing(const std::string& name, int spacing) {
    // A new record, so that a thread measuring with the old one sees it whole.
    const std::shared_ptr<BitmapFont> old = GetFont(name);
    auto font = std::make_shared<BitmapFont>(*old);
    font->spacing = spacing;
    Store(name, font);
    if (currentFont == old && currentFontName == name) currentFont = font;
}

void SetCurrentFontSpacing(int spacing) {
    if (currentFont) SetFontSpacing(currentFontName, spacing);
}

int GetSpaceAdvance(const std::string& name) {
    if (!CheckFont(name)) return -10;
    return FindOrAdd(name)->GetSpaceAdvance();
}

}  // namespace Render
