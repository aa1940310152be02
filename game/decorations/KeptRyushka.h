#pragma once
// A decoration whose kind is not built yet: it keeps its element as read,
// draws nothing and writes the element back in its place.

#include <memory>

#include <tinyxml.h>

#include "game/decorations/Ryushka.h"

class KeptRyushka : public Ryushka {
public:
    explicit KeptRyushka(const Node& element);

    IRect GetRect() const override { return IRect(); }
    IRect GetBoundingRect() const override { return IRect(); }
    void MoveTo(const IPoint&) override {}
    void Draw() override {}
    void Save(TiXmlElement& parent) const override;

private:
    std::unique_ptr<TiXmlElement> kept;
};
