#pragma once
// One of the four element faeries placed as a decoration: updated and drawn
// at the decoration's place while it is on screen, and each time it comes on
// screen a script function named in the file is called with her name.

#include <string>

#include "game/decorations/Ryushka.h"

class Faerie;

class RyushkaFaerie : public Ryushka {
public:
    explicit RyushkaFaerie(const Node& element);

    void Update(float dt) override;
    void Draw() override;
    IRect GetRect() const override { return rect; }
    IRect GetBoundingRect() const override { return rect; }
    void MoveTo(const IPoint& topLeft) override;
    void Save(TiXmlElement& parent) const override;

    int GetState() const { return state; }
    const std::string& GetFaerieName() const { return faerieName; }
    const std::string& GetScriptFunction() const { return scriptFunction; }
    // The faerie of the element name, null for another name or while she
    // does not exist.
    Faerie* GetFaerie() const;

private:
    IRect rect;
    int state = 0;
    std::string faerieName;
    std::string scriptFunction;
};
