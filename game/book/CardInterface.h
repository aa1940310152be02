#pragma once
// The content of one book page, as its stages see it: layers found by id, and
// a way to slow the page down. The level card and the pseudocard derive from it.

#include <string>

class CardLayer;

class CardInterface {
public:
    virtual CardLayer* FindTextureLayer(const std::string& id) = 0;
    virtual CardLayer* FindEffectLayer(const std::string& id) = 0;
    virtual CardLayer* FindMorpherLayer(const std::string& id) = 0;
    // Brings the page's animation to a stop over that many seconds.
    virtual void Freeze(float time) = 0;
    virtual CardLayer* FindPlainRectangleLayer(const std::string& id) = 0;
    virtual ~CardInterface();
};
