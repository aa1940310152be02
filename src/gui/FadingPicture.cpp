#include "gui/FadingPicture.h"

#include <algorithm>

#include "foundation/Color.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

FadingPicture::FadingPicture(Render::Texture* texture) { current_.texture = texture; }

FadingPicture FadingPicture::FadingPictureWithCaption(Render::Texture* texture, const std::string& caption,
                                                      const std::string& font, const IPoint& offset, float scale,
                                                      std::uint32_t color)
{
    FadingPicture picture(texture);
    picture.current_ = Item{texture, nullptr, offset, caption, font, scale, color, true};
    return picture;
}

FadingPicture FadingPicture::FadingPictureWithText(Render::Texture* texture, TText* text, const IPoint& offset)
{
    FadingPicture picture(texture);
    picture.current_.text = text;
    picture.current_.offset = offset;
    return picture;
}

void FadingPicture::ChangeTexture(Render::Texture* texture)
{
    Item item;
    item.texture = texture;
    Queue(item, false);
}

void FadingPicture::ChangeTextureWithCaption(Render::Texture* texture, const std::string& caption,
                                             const std::string& font, const IPoint& offset, float scale,
                                             std::uint32_t color)
{
    Queue(Item{texture, nullptr, offset, caption, font, scale, color, true}, true);
}

void FadingPicture::ChangeTextureWithText(Render::Texture* texture, TText* text, const IPoint& offset)
{
    Item item;
    item.texture = texture;
    item.text = text;
    item.offset = offset;
    Queue(item, true);
}

void FadingPicture::Queue(Item item, bool pictureOnly)
{
    const bool compared = !pictureOnly || item.texture != nullptr;
    if (compared) {
        if (queue_.empty() && item.texture == current_.texture)
            return;
        const auto same = std::find_if(queue_.begin(), queue_.end(),
                                       [&](const Item& queued) { return queued.texture == item.texture; });
        queue_.erase(same, queue_.end());
    }
    queue_.push_back(std::move(item));
}

void FadingPicture::Reset(Render::Texture* texture)
{
    queue_.clear();
    current_ = Item();
    current_.texture = texture;
    fadePosition_ = 1.0f;
}

void FadingPicture::Update(float seconds)
{
    if (queue_.empty())
        return;
    fadePosition_ -= fadeSpeed_ * seconds;
    if (fadePosition_ <= 0.0f) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        fadePosition_ = 1.0f;
    }
}

void FadingPicture::Draw(const IPoint& position)
{
    if (queue_.empty()) {
        DrawItem(current_, position, alpha_);
        return;
    }
    const Item& next = queue_.front();
    const float f = fadePosition_;
    if (f >= 0.5f) {
        DrawItem(current_, position, alpha_);
        DrawItem(next, position, (1.0f - f) * alpha_);
    } else {
        DrawItem(next, position, alpha_);
        DrawItem(current_, position, f * alpha_);
    }
}

void FadingPicture::DrawItem(const Item& item, const IPoint& position, float alpha) const
{
    const IPoint captionAt = position + item.offset;
    Render::PushAlpha(alpha);
    if (item.texture)
        item.texture->Draw(position);
    if (item.text)
        item.text->Draw(static_cast<float>(captionAt.x), static_cast<float>(captionAt.y));
    Render::PopAlpha();
    if (item.hasCaption) {
        Color color(item.color);
        color.a = static_cast<std::uint8_t>(static_cast<float>(color.a) * std::clamp(alpha, 0.0f, 1.0f));
        Render::PushColor(color);
        Render::BindFont(item.font);
        Render::PrintTextAtPoint(captionAt, item.caption, item.textScale, 2);
        Render::PopColor();
    }
}

std::list<Render::Texture*> FadingPicture::GetQueuedTextures() const
{
    std::list<Render::Texture*> textures;
    for (const Item& item : queue_)
        textures.push_back(item.texture);
    return textures;
}
