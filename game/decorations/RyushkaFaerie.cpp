/*
 * Ties a scripted faerie to a spot on the field. Update compares the visibility flag with a
 * two-value state, 0 for hidden and 1 for shown, so the script function runs once per appearance
 * and not every frame. The faerie is not owned here: Update and Draw look her up by name and skip
 * her while the lookup gives null. Draw centres her on the rectangle that the constructor fills
 * and MoveTo shifts.
 */
#include "game/decorations/RyushkaFaerie.h"

#include <tinyxml.h>

#include "app/LuaRuntime.h"
#include "foundation/XmlAttributes.h"
#include "game/faerie/Faerie.h"
#include "render/RenderDeviceImpl.h"

RyushkaFaerie::RyushkaFaerie(const Node& element) : Ryushka(element)
{
    visible = true;
    const Node* position = RequireChild(element, "Position");
    if (!RequireAttributes(&element, {"function", "name"}) || !RequireAttributes(position, {"x", "y"}))
        return;
    scriptFunction = ReadText(&element, "function");
    faerieName = name;
    rect = IRect(ReadInt(position, "x"), ReadInt(position, "y"), 140, 140);
}

Faerie* RyushkaFaerie::GetFaerie() const
{
    // Looked up each time: the faerie table may drop her while the
    // decoration lives.
    if (faerieName != "air" && faerieName != "fire" && faerieName != "water" && faerieName != "earth")
        return nullptr;
    return Faerie::Find(faerieName);
}

void RyushkaFaerie::Update(float dt)
{
    // Tested before the state changes below: in the frame she appears the script runs, and her own
    // Update starts with the next frame.
    if (state == 1)
        if (Faerie* faerie = GetFaerie())
            faerie->Update(dt);
    if (state == 0 && visible) {
        CallLuaFunctionWithString(scriptFunction.c_str(), faerieName);
        state = 1;
    } else if (state == 1 && !visible) {
        state = 0;
    }
}

void RyushkaFaerie::Draw()
{
    Faerie* faerie = GetFaerie();
    if (!faerie)
        return;
    Render::device->PushMatrix();
    // Position (100, 50) with the fixed size of 140 by 140 puts her at (170, 120).
    Render::device->Translate(math::Vector3(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f));
    faerie->Draw();
    Render::device->PopMatrix();
}

void RyushkaFaerie::MoveTo(const IPoint& topLeft)
{
    rect.x = topLeft.x;
    rect.y = topLeft.y;
}

void RyushkaFaerie::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "RyushkaFaerie");
    if (!e)
        return;
    e->SetAttribute("tab", 1);
    e->SetAttribute("function", scriptFunction);
    TiXmlElement* position = Xml::AddChild(e, "Position");
    position->SetAttribute("x", rect.x);
    position->SetAttribute("y", rect.y);
}
