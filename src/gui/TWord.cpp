/*
 * Measures and draws one run of characters in one style. Construction, respacing and restyling go
 * through Measure, which in a loaded font updates the size and marks the glyph quads stale; Draw
 * refills stale quads and otherwise reuses them. Both set the renderer's shared extra space width
 * and put it back to 0, so one word's spacing does not carry over into other text.
 */
#include "gui/TWord.h"

#include <cmath>
#include <stdexcept>

#include "render/BitmapFont.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/VertexBuffer.h"

TWord::TWord(const std::string& text, const std::string& attributes, const TStyle* base) : text_(text)
{
    if (base)
        style_ = *base;
    // Applied over the base, so an attribute wins where both set a field; measuring needs the
    // finished style and comes last.
    ParseStyleString(attributes, style_);
    Measure();
}

TWord::TWord(const TWord& other)
    : TElement(other), style_(other.style_), text_(other.text_), size_(other.size_), spacing_(other.spacing_)
{
}

TWord& TWord::operator=(const TWord& other)
{
    if (this != &other) {
        style_ = other.style_;
        text_ = other.text_;
        size_ = other.size_;
        spacing_ = other.spacing_;
        glyphs_.reset();
        glyphsStale_ = true;
    }
    return *this;
}

// Defined here, where VertexBuffer is a complete type, because the unique_ptr has to be able to
// delete it.
TWord::~TWord() = default;

void TWord::Measure()
{
    if (!Render::IsFontLoaded(style_.font)) {
        size_ = IPoint(0, 0);
        return;
    }
    Render::SetExtraSpaceWidth(spacing_);
    // A text 41 wide at xScale 1.5 gives 61.5, floored to 61. A font 20 high at yScale 1.5 with
    // shift 3 gives 33, as the shift is added unscaled.
    size_.x = ToPixels(std::floor(static_cast<float>(Render::GetTextWidthInFont(text_, style_.font)) * style_.xScale));
    size_.y = ToPixels(std::floor(static_cast<float>(Render::GetFontHeight(style_.font)) * style_.yScale + style_.shift));
    Render::SetExtraSpaceWidth(0);
    glyphsStale_ = true;
}

void TWord::SetSpacing(int spacing)
{
    spacing_ = spacing;
    Measure();
}

char TWord::GetChar(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= text_.size())
        throw std::runtime_error("Range check error. Class TWord");
    return text_[static_cast<std::size_t>(i)];
}

void TWord::ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle)
{
    ReplaceMatchingFields(style_, oldStyle, newStyle);
    Measure();
}

void TWord::Draw(float x, float y)
{
    Render::BindFont(style_.font);
    Render::RenderDeviceImpl& device = *Render::device;
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(x, y + style_.shift, 0.0f));
    device.Scale(style_.xScale, style_.yScale, 1.0f);
    if (!glyphs_) {
        glyphs_ = std::make_unique<VertexBuffer>();
        glyphsStale_ = true;
    }
    if (glyphsStale_) {
        Render::SetExtraSpaceWidth(spacing_);
        // The colour goes into the quads here, so a new colour shows only after they are filled
        // again.
        Render::FillTextVertexBuffer(text_, *glyphs_, &style_.color);
        if (glyphs_->GetVertexCount() > 0)
            glyphs_->UploadCount(0);
        Render::SetExtraSpaceWidth(0);
    }
    if (glyphs_->GetVertexCount() > 0)
        glyphs_->DrawTinted();
    device.PopMatrix();
    device.SetMatrixMode(mode);
    glyphsStale_ = false;
}
