#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "foundation/IPoint.h"

class TText;

namespace Render {
class Texture;
}

// A picture, optionally with a caption, that cross-fades to the pictures queued
// after it. It points to its textures and rich texts and owns neither.
class FadingPicture {
public:
    explicit FadingPicture(Render::Texture* texture = nullptr);
    // A caption printed in the font, centred at the offset, scaled, in the colour (ARGB).
    static FadingPicture FadingPictureWithCaption(Render::Texture* texture, const std::string& caption,
                                                  const std::string& font, const IPoint& offset, float scale,
                                                  std::uint32_t color);
    // A rich text drawn at the offset.
    static FadingPicture FadingPictureWithText(Render::Texture* texture, TText* text, const IPoint& offset);

    // Queue a picture. Nothing happens when nothing is queued and it is the one
    // shown; a queued item of the same picture is dropped first, with all
    // behind it. In the caption forms both rules hold only for a picture.
    void ChangeTexture(Render::Texture* texture);
    void ChangeTextureWithCaption(Render::Texture* texture, const std::string& caption, const std::string& font,
                                  const IPoint& offset, float scale, std::uint32_t color);
    void ChangeTextureWithText(Render::Texture* texture, TText* text, const IPoint& offset);
    // Shows the picture at once, without caption, and forgets the queue.
    void Reset(Render::Texture* texture);

    // Moves the cross-fade on while something is queued.
    void Update(float seconds);
    // The more visible item underneath at the whole alpha, the other over it
    // with its share.
    void Draw(const IPoint& position);

    void SetAlpha(float alpha) { alpha_ = alpha; }
    void SetFadeSpeed(float speed) { fadeSpeed_ = speed; }
    Render::Texture* GetTexture() const { return current_.texture; }
    bool IsChanging() const { return !queue_.empty(); }
    // 1 while the current item is shown whole, falling to 0 as the next one takes over.
    float GetFadePosition() const { return fadePosition_; }
    std::size_t GetQueueLength() const { return queue_.size(); }
    // The textures of the queued items, first to last.
    std::list<Render::Texture*> GetQueuedTextures() const;

private:
    struct Item {
        Render::Texture* texture = nullptr;
        TText* text = nullptr;
        IPoint offset;
        std::string caption;
        std::string font;
        float textScale = 1.0f;
        std::uint32_t color = 0xFFFFFFFFu;
        bool hasCaption = false;
    };

    // pictureOnly: the caption forms, whose rules skip a null picture.
    void Queue(Item item, bool pictureOnly);
    void DrawItem(const Item& item, const IPoint& position, float alpha) const;

    float alpha_ = 1.0f;
    float fadeSpeed_ = 7.0f;
    Item current_;
    float fadePosition_ = 1.0f;
    std::list<Item> queue_;
};
