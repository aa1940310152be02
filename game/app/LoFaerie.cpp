/*
 * Draws the current faerie as an object of a layered animation, through a file-level pointer set
 * from outside. The pointer is not owned and must be set to null before its object goes.
 */
#include "game/app/LoFaerie.h"

#include "foundation/XmlAttributes.h"
#include "render/RenderDeviceImpl.h"

namespace {
SceneFaerie* currentFaerie = nullptr;
}  // namespace

void SetSceneFaerie(SceneFaerie* faerie) { currentFaerie = faerie; }
SceneFaerie* GetSceneFaerie() { return currentFaerie; }

LoFaerie::LoFaerie(const TiXmlElement& element)
{
    x = float(Xml::ReadIntOr(&element, "x", 0));
    y = float(Xml::ReadIntOr(&element, "y", 0));
}

void LoFaerie::Draw()
{
    if (!currentFaerie)
        return;
    currentFaerie->SwitchWandOff();
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetColor(color);
    // SceneFaerie draws at the origin of the matrix, so the move and then the turn place it;
    // PopMatrix keeps both from later objects.
    device.PushMatrix();
    MoveToPivot();
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    currentFaerie->Draw();
    device.PopMatrix();
    device.SetColor(Color());
}
