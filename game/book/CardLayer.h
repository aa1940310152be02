#pragma once
// One picture element of a book page: a texture, a particle effect, a texture
// morph or a plain rectangle over the page. Stage actions show, hide, start and
// stop layers; the page updates and draws them in card coordinates, after it
// has moved the device to the page. Main thread only, but for loading.

#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/book/CardResource.h"

class TiXmlElement;

namespace Render {
class Texture;
}

// A book page is 295 x 406; card coordinates start at its corner.
constexpr int kCardWidth = 295;
constexpr int kCardHeight = 406;
inline IRect CardArea() { return IRect(0, 0, kCardWidth, kCardHeight); }

class CardLayer {
public:
    // Reads "x" and "y" (0 when absent).
    CardLayer(const TiXmlElement* element, CardResources& resources);
    virtual ~CardLayer() = default;
    CardLayer(const CardLayer&) = delete;
    CardLayer& operator=(const CardLayer&) = delete;

    virtual void Draw() = 0;
    // Hidden at once.
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    virtual bool IsVisible() const = 0;
    virtual Render::Texture* GetTexture() const = 0;
    // Still animating (holds the page's stage up).
    virtual bool IsBusy() const = 0;
    // Marks the layer's entries needed when it is active or when forced.
    virtual void RequestResources(bool force);
    virtual void ReleaseResources();
    virtual void Show(float time);
    virtual void Hide();
    virtual void SetLifetime(float time);

    const IPoint& GetPosition() const { return position_; }
    // The id that the page's lookups know the layer by.
    const std::string& GetId() const { return id_; }

protected:
    CardResources* resources_;
    IPoint position_;
    std::string id_;
};

// The fade of textures and plain rectangles: 0 hidden, 1 fading in, 2 shown,
// 3 fading out.
struct CardFade {
    enum State { HIDDEN = 0, FADING_IN = 1, SHOWN = 2, FADING_OUT = 3 };

    int state = HIDDEN;
    float duration = 0.0f;
    float elapsed = 0.0f;

    // 0 when hidden; a fade of no length is complete unless it has not begun.
    float Alpha() const;
    // A fade ends in the first update after elapsed passes the duration.
    void Update(float dt);
    void Start(int fadeState, float time);
};

// The layer of a "Texture", "Effect", "Morpher" or "PlainRectangle" element,
// filing its entries in the table. Null for another element name (silently),
// and for a layer element without its id attribute (with a log line).
std::shared_ptr<CardLayer> CreateCardLayer(const TiXmlElement* element, CardResources& resources);
