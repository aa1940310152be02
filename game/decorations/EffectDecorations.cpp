/*
 * Builds, draws and saves two decorations made of particle effects. Both read their "Effect"
 * children into records through ReadDecorationEffects, then create the effects in containers and
 * keep raw pointers to them in the records. EffectsStaticImage splits its effects between a
 * container behind the picture and one in front, and sets their alpha from the mouse distance on
 * each Update. EffectRyushka has one container placed in field coordinates, and a move is kept as
 * an offset that is applied when drawing and folded into the position when saving.
 */
#include "game/decorations/EffectDecorations.h"

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/RenderDeviceImpl.h"

namespace {

std::string Text(const rapidxml::xml_node<char>& e, const char* name) { return Ryushka::ReadText(&e, name); }

int Int(const rapidxml::xml_node<char>& e, const char* name) { return Ryushka::ReadInt(&e, name); }

void SaveEffects(TiXmlElement& element, const std::vector<DecorationEffect>& effects)
{
    for (const DecorationEffect& record : effects) {
        TiXmlElement* e = Xml::AddChild(&element, "Effect");
        e->SetAttribute("name", record.name);
        e->SetAttribute("x", record.x);
        e->SetAttribute("y", record.y);
        e->SetAttribute("zOrder", record.zOrder);
        e->SetAttribute("distance", record.distance);
    }
}

// Shifts the whole container for one draw; the push and pop keep the shift from reaching whatever
// is drawn next.
void DrawTranslated(EffectsContainer& container, int x, int y)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    container.Draw();
    Render::device->PopMatrix();
}

}  // namespace

// Reading stops at the first incomplete element, and records read before it stay in the list with
// a null effect. Only "distance" is optional; its default of 0 switches the mouse fading off.
bool ReadDecorationEffects(const rapidxml::xml_node<char>& element, std::vector<DecorationEffect>& effects,
                           const std::function<void(const std::string&)>& missing)
{
    for (const rapidxml::xml_node<char>* e = element.first_node("Effect"); e; e = e->next_sibling("Effect")) {
        for (const char* attribute : {"name", "x", "y", "zOrder"}) {
            if (!e->first_attribute(attribute)) {
                missing("\"Effect\" has no \"" + std::string(attribute) + "\"");
                return false;
            }
        }
        DecorationEffect record;
        record.name = Text(*e, "name");
        record.x = Int(*e, "x");
        record.y = Int(*e, "y");
        record.zOrder = Int(*e, "zOrder");
        record.distance = e->first_attribute("distance") ? Int(*e, "distance") : 0;
        effects.push_back(record);
    }
    return true;
}

// --- a picture with effects ------------------------------------------------------------

EffectsStaticImage::EffectsStaticImage(const Node& element)
    : StaticImage(element), back(std::make_unique<EffectsContainer>()), front(std::make_unique<EffectsContainer>())
{
    // Both containers were made in the initializer list, so Draw can use them even after one of
    // these early returns.
    if (!IsComplete())
        return;
    if (!ReadDecorationEffects(element, effects, [this](const std::string& what) { MarkMissing(what); }))
        return;
    for (DecorationEffect& record : effects) {
        // A zOrder of 0 goes behind the picture; all other values, negative ones included, go in
        // front.
        EffectsContainer& into = record.zOrder == 0 ? *back : *front;
        record.effect = into.AddEffect(record.name);
        // Relative to the picture's centre, because Draw moves the matrix there before drawing the
        // containers.
        record.effect->SetPosition(FPoint(static_cast<float>(record.x), static_cast<float>(record.y)));
        record.effect->Reset();
    }
}

EffectsStaticImage::~EffectsStaticImage() = default;

void EffectsStaticImage::FadeFor(const IPoint& mouse)
{
    for (DecorationEffect& record : effects) {
        if (record.distance == 0)
            continue;
        // Distance is measured from the middle of the picture in x and from its y + height edge.
        // With a record distance of 200, a mouse on that point gives alpha 1, 100 away gives 1 -
        // 10000 / 40000 = 0.75, and 200 away gives 0. Squared lengths avoid a square root.
        const float dx = static_cast<float>(mouse.x - (rect.x + rect.width / 2));
        const float dy = static_cast<float>(mouse.y - (rect.y + rect.height));
        const float d = static_cast<float>(record.distance);
        record.alpha = 1.0f - (dx * dx + dy * dy) / (d * d);
        // The containers may have retired a finished effect.
        if (record.effect && (back->IsAlive(record.effect) || front->IsAlive(record.effect)))
            record.effect->SetAlpha(record.alpha);
    }
}

void EffectsStaticImage::Update(float)
{
    const IPoint mouse = Core::Input::GetMousePos();
    const FPoint camera = CameraOffset();
    // Adding the camera offset turns the mouse position into field coordinates, which FadeFor
    // expects; the fraction of the camera offset is cut off.
    FadeFor(IPoint(mouse.x + static_cast<int>(camera.x), mouse.y + static_cast<int>(camera.y)));
}

void EffectsStaticImage::Draw()
{
    // The order of these three calls is what puts the picture between its effects.
    DrawTranslated(*back, centre.x, centre.y);
    DrawPicture();
    DrawTranslated(*front, centre.x, centre.y);
}

void EffectsStaticImage::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "EffectsStaticImage");
    if (!e)
        return;
    SaveTexture(*e);
    SavePosition(*e);
    SaveEffects(*e, effects);
}

void EffectsStaticImage::UploadResources()
{
    StaticImage::UploadResources();
    // Runs once per record, so a name used by two records is uploaded twice; ReleaseResources
    // walks the same list and releases it as often.
    for (const DecorationEffect& record : effects)
        EffectLibrary::Instance().UploadEffectResources(record.name);
}

void EffectsStaticImage::ReleaseResources()
{
    StaticImage::ReleaseResources();
    for (const DecorationEffect& record : effects)
        EffectLibrary::Instance().ReleaseEffectResources(record.name);
}

// --- effects alone ---------------------------------------------------------------------

EffectRyushka::EffectRyushka(const Node& element) : Ryushka(element), container(std::make_unique<EffectsContainer>())
{
    // The size used when "width" is absent, in which case "height" is not read. Save leaves out
    // exactly this size, so the two places must agree.
    int width = 550, height = 550;
    if (Has(&element, "width")) {
        if (!RequireAttributes(&element, {"height"}))
            return;
        width = ReadInt(&element, "width");
        height = ReadInt(&element, "height");
    }
    const Node* position = RequireChild(element, "Position");
    if (!RequireAttributes(position, {"x", "y"}))
        return;
    // "Position" is the centre: x = 400 with width 550 gives a left edge of 125.
    rect = IRect(ReadInt(position, "x") - width / 2, ReadInt(position, "y") - height / 2, width, height);
    if (!ReadDecorationEffects(element, effects, [this](const std::string& what) { MarkMissing(what); }))
        return;
    for (DecorationEffect& record : effects) {
        record.effect = container->AddEffect(record.name);
        // The file holds offsets from the centre, but these positions are absolute. Adding the
        // same halved size that was subtracted above restores the centre exactly, for odd sizes
        // too.
        record.effect->SetPosition(FPoint(static_cast<float>(record.x + rect.x + rect.width / 2),
                                          static_cast<float>(record.y + rect.y + rect.height / 2)));
        record.effect->Reset();
    }
}

EffectRyushka::~EffectRyushka() = default;

IRect EffectRyushka::GetRect() const { return IRect(rect.x + offset.x, rect.y + offset.y, rect.width, rect.height); }

IRect EffectRyushka::GetSelectionRect() const
{
    // Cuts 150 from each side, so the default 550 x 550 leaves 250 x 250 to select.
    return IRect(rect.x + 150 + offset.x, rect.y + 150 + offset.y, rect.width - 300, rect.height - 300);
}

// Only the offset changes: rect and the effects stay where the constructor put them. It is
// computed from rect each time, so repeated moves do not add up.
void EffectRyushka::MoveTo(const IPoint& topLeft) { offset = IPoint(topLeft.x - rect.x, topLeft.y - rect.y); }

void EffectRyushka::Draw()
{
    // The effects' own positions do not know about a move, so it is applied to the matrix.
    if (offset.x != 0 || offset.y != 0)
        DrawTranslated(*container, offset.x, offset.y);
    else
        container->Draw();
}

void EffectRyushka::Save(TiXmlElement& parent) const
{
    TiXmlElement* e = SaveCommon(parent, "EffectRyushka");
    if (!e)
        return;
    if (rect.width != 550 || rect.height != 550) {
        e->SetAttribute("width", rect.width);
        e->SetAttribute("height", rect.height);
    }
    TiXmlElement* position = Xml::AddChild(e, "Position");
    // Writes the moved centre, so loading the saved element gives the same place with a zero
    // offset. The effect records are relative to the centre and need no change.
    position->SetAttribute("x", rect.x + rect.width / 2 + offset.x);
    position->SetAttribute("y", rect.y + rect.height / 2 + offset.y);
    SaveEffects(*e, effects);
}

void EffectRyushka::UploadResources()
{
    for (const DecorationEffect& record : effects)
        EffectLibrary::Instance().UploadEffectResources(record.name);
}

void EffectRyushka::ReleaseResources()
{
    for (const DecorationEffect& record : effects)
        EffectLibrary::Instance().ReleaseEffectResources(record.name);
}
