/*
 * Declares the group items that are built from an XML element and their owning RyushkaGroup, and
 * that Save writes back. Pictures derive from ItemTexture and effects from ItemEffect, so the two
 * pendant kinds reuse a whole base and add a Swing of their own. ItemTree joins a Swing with a
 * Mesh, while ItemFlag pairs a Mesh with its own running time. Swings, meshes, masks and particle
 * effects are owned through unique_ptr, whereas textures are held as plain pointers.
 */
#pragma once
// The items of a decoration group that stay in place: a picture, a text, an
// effect with a click area, a bent tree, hanging pictures and effects, and a
// waving flag.

#include <memory>
#include <string>

#include "game/decorations/Mesh.h"
#include "game/decorations/RyushkaGroup.h"
#include "game/decorations/Swing.h"

class ParticleEffectWrapper;
class TText;

class ItemTexture : public RyushkaGroupItem {
public:
    ItemTexture(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Draw() override;

    Render::Texture* GetTexture() const { return texture; }

protected:
    void DrawPicture() const;

    std::string textureId;
    // The implicit destructor leaves this object alone, and the pointer stays null until a texture
    // is assigned, so code that uses it has to allow for null.
    Render::Texture* texture = nullptr;
};

class ItemText : public RyushkaGroupItem {
public:
    ItemText(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Draw() override;
    IRect GetBoundingRect() const override { return bounds; }

private:
    std::string textId;
    // Shared with the text table, so that clearing the table leaves it whole.
    std::shared_ptr<TText> text;
};

// The click area of an effect item: a rectangle or a picture's opaque pixels.
class EffectMask {
public:
    EffectMask(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    bool HitTest(const IPoint& point) const;
    void Save(TiXmlElement& element) const;
    void DrawEditorOutline() const;

    IRect rect{0, 0, 50, 50};
    bool active = false;
    Render::Texture* texture = nullptr;
    std::string textureId;
    int kind = 0;
};

class ItemEffect : public RyushkaGroupItem {
public:
    // Pre-warming stops after this many steps.
    static constexpr int kMaxPrewarmSteps = 10000;

    ItemEffect(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);
    // Defined out of line because ParticleEffectWrapper is only forward declared here, and
    // unique_ptr needs the complete type to delete it.
    ~ItemEffect() override;

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void DrawInactive() override;
    void MouseDown(const IPoint& point) override;
    IRect GetRect() const override;
    IRect GetBoundingRect() const override { return bounds; }
    void OnActivated() override;
    bool ResetState() override;
    void UploadResources() override;
    void ReleaseResources() override;
    virtual bool HitTest(const IPoint& point) const;

    ParticleEffectWrapper* GetEffect() const { return effect.get(); }
    // Dereferences without a check, so the mask must exist before this is called.
    const EffectMask& Mask() const { return *mask; }
    int PrewarmSteps() const { return prewarmSteps; }

protected:
    bool EffectLive() const;
    void DrawEffect();

    std::string effectName;
    std::unique_ptr<ParticleEffectWrapper> effect;
    float prewarm = 0.0f;
    std::unique_ptr<EffectMask> mask;
    int prewarmSteps = 0;
};

class ItemTree : public ItemTexture {
public:
    ItemTree(const rapidxml::xml_node<char>& element, RyushkaGroup& owner, int swingMode = 0, int meshMode = 1);
    ~ItemTree() override;

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;

    // The const covers the pointer and not the object behind it: a caller holding a const tree can
    // still change its swing. The swing must exist by then.
    Swing& GetSwing() const { return *swing; }
    Mesh& GetMesh() const { return *mesh; }

protected:
    std::unique_ptr<Swing> swing;
    std::unique_ptr<Mesh> mesh;
};

class ItemPendantTexture : public ItemTexture {
public:
    ItemPendantTexture(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;
    void Reset() override;

    Swing& GetSwing() const { return *swing; }

private:
    std::unique_ptr<Swing> swing;
};

// Draw, Update and Reset are replaced here, while clicks, hit testing and resource handling stay
// those of ItemEffect.
class ItemPendantEffect : public ItemEffect {
public:
    ItemPendantEffect(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;
    void Reset() override;

private:
    std::unique_ptr<Swing> swing;
};

// Declares no Save, so a flag is written by ItemTexture::Save, which knows nothing of the time and
// mesh held here.
class ItemFlag : public ItemTexture {
public:
    ItemFlag(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);
    ~ItemFlag() override;

    void Update(float dt) override;
    void Draw() override;

private:
    float time = 0.0f;
    std::unique_ptr<Mesh> mesh;
};

// Builds a mesh over the picture's size as the tree and the flag do.
std::unique_ptr<Mesh> BuildPictureMesh(Render::Texture* texture, int mode, const IPoint& start, const IPoint& end);
