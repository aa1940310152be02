#pragma once
// One element of a quest level's "objects" list: a picture or a particle
// effect with its place, angle, zoom, alpha and colour, and the attribute map
// that picks the item's class and its settings. Items and regions point at
// their descriptor; the level's descriptor list owns it. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "particles/ParticleEffectWrapper.h"

class TiXmlElement;

namespace Render {
class Texture;
}

class QuestItemDescriptor {
public:
    QuestItemDescriptor() = default;
    // Parsed from the element at once.
    QuestItemDescriptor(const TiXmlElement* element, const std::string& prefix);
    QuestItemDescriptor(const QuestItemDescriptor&) = delete;
    QuestItemDescriptor& operator=(const QuestItemDescriptor&) = delete;

    // Fills the descriptor from the element; a picture's texture is
    // "#" + prefix + its "textureId".
    void Parse(const TiXmlElement* element, const std::string& prefix);

    // A name already present keeps its value.
    void SetAttribute(const std::string& name, const std::string& value);
    bool HasAttribute(const std::string& name) const;
    // Empty for an absent name.
    const std::string& GetAttribute(const std::string& name) const;
    // True only for the exact text "true".
    bool GetBoolAttribute(const std::string& name) const;
    int GetIntAttribute(const std::string& name) const;
    // The "%f" reading; 0 when it does not parse.
    float GetFloatAttribute(const std::string& name) const;
    const std::map<std::string, std::string>& GetAttributes() const { return attributes; }

    void SetPosition(const FPoint& p) { position = p; }
    void SetAngle(float degrees) { angle = degrees; }
    float GetAngle() const { return angle; }
    const FPoint& GetPosition() const { return position; }
    float GetXZoom() const { return xZoom; }
    float GetYZoom() const { return yZoom; }
    bool IsEffect() const { return isEffect; }
    const Color& GetColor() const { return color; }
    int GetAlpha() const { return alpha; }
    // Raising an effect's alpha marks it as shown (see Load).
    void SetAlpha(int a);
    bool IsAlphaRaised() const { return alphaRaised; }
    Render::Texture* GetTexture() const { return texture; }
    const std::string& GetEffectName() const { return effectName; }
    ParticleEffectWrapper& GetEffect() { return effect; }
    // Moved, scaled and tinted by the found-item flights.
    void SetZoom(float x, float y)
    {
        xZoom = x;
        yZoom = y;
    }
    void SetColor(const Color& c) { color = c; }

    void Draw();
    void DrawPicture();
    void DrawEffect();
    // The picture with a shine band at the progress 0..1.
    void DrawShine(float progress);

    // Whether the screen point lies on an opaque pixel of the picture; never
    // for an effect or a picture zoomed to 0.
    bool ContainsPoint(const IPoint& p) const;
    // Whether it lies outside the picture or on a transparent pixel; always
    // for an effect or a picture zoomed to 0.
    bool IsTransparentAt(const IPoint& p) const;
    // The middle of the opaque pixels' bounds in picture pixels, found once;
    // (0, 0) for a picture with none, which scans again on the next call.
    IPoint GetOpaqueCentre();
    FPoint GetOpaqueCentreOnScreen();

    // The descriptor's record on the save stream; false when a field did not
    // transfer. Load assigns only a record that read whole, and finishes an
    // effect that was shown before the save unless "restore" is "true".
    bool Save();
    bool Load();

    // The opaque centre as it stands, without scanning the picture.
    const IPoint& GetStoredOpaqueCentre() const { return opaqueCentre; }

private:
    // The texture pixel under the screen point; false for a zoom of 0.
    bool PixelAt(const IPoint& p, int& x, int& y) const;

    int alpha = 0;
    bool alphaRaised = false;
    Render::Texture* texture = nullptr;  // the resource manager's
    float xZoom = 0.0f;
    float yZoom = 0.0f;
    FPoint position{0.0f, 0.0f};
    float angle = 0.0f;
    unsigned char reservedFlags[2] = {0, 0};
    IPoint opaqueCentre{0, 0};
    std::map<std::string, std::string> attributes;
    bool isEffect = false;
    std::string effectName;
    ParticleEffectWrapper effect;
    Color color;
};

// math::Round of the reach of a picture's ring test, held inside int so that
// a huge or broken zoom cannot overflow it; not a number reads as 0.
int RoundRingReach(float reach);

// A level's descriptors in document order.
class QuestItemDescriptorList {
public:
    QuestItemDescriptorList() = default;
    QuestItemDescriptorList(const QuestItemDescriptorList&) = delete;
    QuestItemDescriptorList& operator=(const QuestItemDescriptorList&) = delete;

    // One descriptor for every child element, whatever its name.
    void Build(const TiXmlElement* objects, const std::string& prefix);
    std::size_t Size() const { return descriptors_.size(); }
    QuestItemDescriptor* At(std::size_t index) const { return descriptors_.at(index).get(); }
    // Advances the effects whose alpha is above 0.
    void UpdateEffects(float dt);
    // Every descriptor's record in list order; false when any failed (all
    // are still transferred).
    bool SaveAll();
    bool LoadAll();
    void Clear() { descriptors_.clear(); }

private:
    std::vector<std::unique_ptr<QuestItemDescriptor>> descriptors_;
};
