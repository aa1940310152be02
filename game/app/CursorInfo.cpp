/*
 * Wraps a cloned animation that is uploaded on construction, then advanced by Update and drawn by
 * Draw at the given point plus the offset. Without an animation, both do nothing.
 */
#include "game/app/CursorInfo.h"

#include "foundation/Vector3.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"

#include <rapidxml/rapidxml.hpp>

CursorInfo::CursorInfo(const rapidxml::xml_node<char>& element)
{
    const rapidxml::xml_attribute<char>* id = element.first_attribute("id");
    if (id) animation_ = Core::resourceManager.CloneStreamingAnimation(id->value());
    if (animation_) animation_->Upload();
    if (const rapidxml::xml_node<char>* offset = element.first_node("offset")) offset_ = IPoint(offset);
}

CursorInfo::~CursorInfo() = default;

void CursorInfo::Draw(const IPoint& point)
{
    if (!animation_) return;
    Render::device->PushMatrix();
    Render::device->Translate(
        math::Vector3(static_cast<float>(point.x + offset_.x), static_cast<float>(point.y + offset_.y), 0.0f));
    // The matrix already carries point and offset, so the animation's own position is zeroed to
    // keep it from shifting the picture.
    animation_->SetPosition(IPoint(0, 0));
    animation_->Draw();
    Render::device->PopMatrix();
}

void CursorInfo::Update(float dt)
{
    if (animation_) animation_->Update(dt);
}
