#include "game/widgets/HandButton.h"

HandButton::HandButton(const std::string& name, GUI::Widget* owner, int x, int y)
    : name_(name), owner_(owner), x_(x), y_(y)
{
}

HandButton::~HandButton() = default;

void HandButton::AcceptMessage(const Message&) {}
Message HandButton::QueryState(const Message&) { return Message(); }
void HandButton::SetCaption(int, int, const std::string&, const std::string&) {}
void HandButton::SetTextures(Render::Texture*, Render::Texture*, Render::Texture*) {}
