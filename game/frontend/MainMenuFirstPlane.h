#pragma once
// The foreground of the main menu: the items in front of the book, the
// welcome line (drawn by the menu) and the iris opening with its candle when
// the menu starts. The layer draws it after the menu; while the book flies
// the menu has it drawn earlier ("Draw"), under the book.

#include <memory>
#include <set>
#include <string>

#include "game/frontend/MenuItemList.h"
#include "gui/Widget.h"

class Message;
class ParticleEffect;
class TiXmlElement;

namespace Render {
class Texture;
}

class MainMenuFirstPlane : public GUI::Widget {
public:
    static constexpr float kOpeningDuration = 1.0f;
    static constexpr int kCentreX = 437;
    static constexpr int kCentreY = 115;
    static constexpr int kMaxRadius = 1500;

    MainMenuFirstPlane(const std::string& name, const TiXmlElement* xml);
    ~MainMenuFirstPlane() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The radius of the hole at opening time t: 0 over the first half.
    static int OpeningRadius(float t, float duration = kOpeningDuration);

    float OpeningTime() const { return openingTime_; }
    bool HasCandle() const { return candle_ != nullptr; }
    bool IsDrawingOn() const { return drawingOn_; }
    Menu::ItemList& Items() { return items_; }

private:
    void DrawPlane();
    void DrawOpening();
    void SetCollectorsVisible(bool visible);
    void LogMissingOnce(const std::string& name, const std::string& text);

    Menu::ItemList items_;
    float openingTime_ = -1000.0f;
    float openingDuration_ = kOpeningDuration;
    std::unique_ptr<ParticleEffect> candle_;
    Render::Texture* fader_ = nullptr;
    bool drawEnabled_ = true;
    bool drawingOn_ = true;
    std::set<std::string> loggedMissing_;
};
