#pragma once
// Several trees, each a picture on a deformation grid that bends about its
// root with its own swing and when the mouse sweeps across it.

#include <memory>
#include <string>
#include <vector>

#include "game/decorations/Mesh.h"
#include "game/decorations/Ryushka.h"
#include "game/decorations/Swing.h"

class RyushkaTrees;

class Tree {
public:
    // Null swing and mesh (and the owner marked incomplete) when the element
    // misses something.
    Tree(const rapidxml::xml_node<char>& element, RyushkaTrees& owner, const IPoint& ownerPosition);
    virtual ~Tree();

    virtual void Update(float dt);
    virtual void Draw();
    virtual void MouseMove(const IPoint& p);
    void Save(TiXmlElement& element) const;

    bool IsWhole() const { return swing && mesh; }
    const IRect& Rect() const { return rect; }
    Swing* GetSwing() const { return swing.get(); }
    Mesh* GetMesh() const { return mesh.get(); }

private:
    std::string textureId;
    IRect rect;
    IPoint ownerPosition;
    RyushkaTrees& owner;
    std::unique_ptr<Swing> swing;
    std::unique_ptr<Mesh> mesh;
    Render::Texture* texture = nullptr;
};

class RyushkaTrees : public Ryushka {
public:
    explicit RyushkaTrees(const Node& element);
    ~RyushkaTrees() override;

    void SetDepth(float value) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    IRect GetRect() const override;
    IRect GetBoundingRect() const override { return GetRect(); }
    void MoveTo(const IPoint& topLeft) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    const std::vector<std::unique_ptr<Tree>>& Trees() const { return trees; }
    IPoint Offset() const { return offset; }

private:
    friend class Tree;

    Color gridColor{255, 255, 255, 255};
    IRect rect;
    IPoint offset{0, 0};
    std::vector<std::unique_ptr<Tree>> trees;
};
