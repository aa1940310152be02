#pragma once
// A decoration of a scene: built from its element (the element's name is its
// kind), placed, scaled, mirrored and turned about the centre of its placement
// rectangle, swayed by a parent decoration, tinted by depth, and written back
// by the level editor. Held through shared handles; children keep weak links
// to their parent. Main thread only.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldDecoration.h"

class GameField;
class TiXmlElement;

namespace Render {
class Texture;
}

class Ryushka : public FieldDecoration, public std::enable_shared_from_this<Ryushka> {
public:
    using Node = rapidxml::xml_node<char>;

    static constexpr float kScaleSteps[6] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f};
    // The highest id seen in this process.
    static int s_maxId;

    explicit Ryushka(const Node& element);
    ~Ryushka() override = default;

    // --- what every kind may override ---
    void Save(TiXmlElement& parent) const override = 0;
    void Reset() override {}
    void SetDepth(float value) override { depth = value; }
    void DrawEditorInfo() override;
    void ReleaseResources() override;
    void UploadResources() override;
    void Update(float) override {}
    IRect GetRect() const override = 0;
    IRect GetBoundingRect() const override = 0;
    virtual IRect GetSelectionRect() const { return GetRect(); }
    void MoveTo(const IPoint& topLeft) override = 0;
    void Activate(const Message&) override {}
    void MouseMove(const IPoint&) override {}
    void MouseDown(const IPoint&) override {}
    virtual FPoint GetSway() const { return FPoint(0, 0); }
    void SetClickMessage(const std::string&) override {}
    virtual void Draw() = 0;

    // --- the field's and the editor's operations ---
    void DrawTransformed() override;
    void UpdateVisibility(float cameraX, float cameraY) override;
    // The new element, or null when the appended node is no element.
    TiXmlElement* SaveCommon(TiXmlElement& parent, const char* className) const;
    void SetParent(const std::shared_ptr<FieldDecoration>& parentDecoration) override;
    void ClearParent() override { parent.reset(); }
    std::shared_ptr<FieldDecoration> Select() override;
    std::shared_ptr<FieldDecoration> Deselect() override;
    void EnsureId() override;
    int GetId() const override { return id; }
    int GetParentId() const override { return parentId; }
    int GetZLevel() const override { return zLevel; }
    float GetScale() const override { return scale; }
    float GetDepth() const override { return depth; }
    float GetAngle() const override { return angle; }
    void SetAngle(float value) override { angle = value; }
    bool IsMirrored() const override { return mirrored; }
    void ToggleMirror() override { mirrored = !mirrored; }
    bool IsVisible() const override { return visible; }
    void SetTintColor(const Color& color) override;
    void CycleRadius() override { radius = radius > 4 ? 0 : radius + 1; }
    void SetZLevelFromKey(char key) override;
    void SetScaleFromSlider(float t) override;
    float GetScaleSliderPos() const override;
    IPoint ToLocal(const IPoint& p) const;
    FPoint ToFieldVector(const FPoint& v) const;

    const std::string& GetName() const { return name; }
    int GetRadius() const { return radius; }
    bool IsSelected() const { return selected; }
    std::shared_ptr<Ryushka> GetParent() const { return parent.lock(); }
    const std::vector<std::string>& GetResourceIds() const { return resourceIds; }
    // The field current at construction while it lives, else null.
    GameField* Field() const;
    // The field's camera offset, (0, 0) without a field.
    FPoint CameraOffset() const;
    // The field's editor flag, false without a field.
    bool FieldInEditor() const;

    // What a kind found missing in its element; empty when it is whole. The
    // factory refuses a kind with something missing.
    const std::string& Missing() const { return missing_; }

    // The application's logical screen size (the play area's without one).
    static IPoint ScreenSize();

    // Element readers: an absent attribute gives the fallback, text that does
    // not scan gives 0. Numbers are held within a million either way, so that
    // places, sizes and their sums stay integers.
    static constexpr int kNumberLimit = 1000000;
    static int ReadInt(const Node* node, const char* attribute, int fallback = 0);
    static float ReadFloat(const Node* node, const char* attribute, float fallback = 0.0f);
    static std::string ReadText(const Node* node, const char* attribute);
    static bool Has(const Node* node, const char* attribute);
    // Rounded half away from zero, held within a billion (NaN gives 0).
    static int RoundToInt(float value);

protected:
    // One leading '#' stripped; null (and the kind marked incomplete) for an
    // empty id.
    Render::Texture* AddTexture(const std::string& textureId);
    static void DrawTextureCentred(const FPoint& centre, Render::Texture* texture);
    void DrawTinted();
    // Marks the kind incomplete; the first reason is kept.
    void MarkMissing(const std::string& what);
    bool IsComplete() const { return missing_.empty(); }

    // The child, or null with the kind marked incomplete.
    const Node* RequireChild(const Node& element, const char* childName);
    // Marks the kind incomplete when one of the attributes is absent.
    bool RequireAttributes(const Node* node, std::initializer_list<const char*> attributes)
    {
        return RequireAttributes(node, attributes.begin(), attributes.end());
    }
    bool RequireAttributes(const Node* node, const char* const* first, const char* const* last);

    Color tintColor{255, 255, 255, 255};
    bool selected = false;
    bool visible = false;
    float time = 0.0f;
    float depth = 0.0f;
    std::string name;
    int radius = 1;
    float scale = 1.0f;
    std::vector<std::string> resourceIds;
    int zLevel = 1;
    float angle = 0.0f;
    bool mirrored = false;
    std::weak_ptr<Ryushka> parent;
    int id = 0;
    int parentId = 1;

private:
    GameField* field_ = nullptr;
    std::weak_ptr<const void> fieldToken_;
    std::string missing_;
};

// The decoration of the element's kind; empty (with the error line) for an
// unknown kind or an element that misses what its kind needs.
std::shared_ptr<Ryushka> CreateRyushka(const rapidxml::xml_node<char>& element);

// Writes a float in "%g" form: 1.5, 0.3, 100.
void WriteGeneralFloat(TiXmlElement* element, const char* attribute, float value);
