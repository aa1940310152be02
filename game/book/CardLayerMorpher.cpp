/*
 * Shows a morph that other layers may hold too. The shown_ flag belongs to this layer, while
 * progress, position, direction and lifetime live in the shared morph. Restart therefore writes
 * this layer's values into the morph again before each showing, and drawing and updating reach the
 * morph just while the layer is shown.
 */
#include "game/book/CardLayerMorpher.h"

#include "foundation/XmlAttributes.h"
#include "game/decorations/MorphMap.h"
#include "game/decorations/Morpher.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

CardLayerMorpher::CardLayerMorpher(const TiXmlElement* element, CardResources& resources)
    : CardLayer(element, resources),
      cycled_(Xml::ReadBool(element, "cycled")),
      mutable_(Xml::ReadBool(element, "mutable"))
{
    id_ = Xml::ReadString(element, "morpherId");
    morpher_ = MorphMap::Get().Find(id_);
    if (!morpher_)
        return;
    Restart();
    for (const std::string& name : {morpher_->GetSourceTextureId(), morpher_->GetDestinationTextureId()})
        if (!name.empty())
            AddCardResource(resources, name, name, false);
}

CardLayerMorpher::~CardLayerMorpher() = default;

// Position is set here and not once at construction, because another holder of the same morph may
// have moved it since.
void CardLayerMorpher::Restart()
{
    if (!morpher_)
        return;
    morpher_->direction = 1;
    morpher_->active = true;
    morpher_->SetProgress(0.0f);
    morpher_->x = static_cast<float>(position_.x);
    morpher_->y = static_cast<float>(position_.y);
    // A layer never clears the shared cycled flag.
    if (cycled_)
        morpher_->cycled = true;
}

void CardLayerMorpher::Draw()
{
    if (!IsVisible())
        return;
    Render::device->PushClipRect(CardArea(), true, true, true, true);
    morpher_->Draw();
    Render::device->PopClipRect();
}

void CardLayerMorpher::Update(float dt)
{
    if (IsVisible())
        morpher_->Update(dt);
}

// Draw, Update and IsBusy rely on this test to rule out a null morph.
bool CardLayerMorpher::IsVisible() const
{
    return shown_ == 1 && morpher_;
}

Render::Texture* CardLayerMorpher::GetTexture() const
{
    if (!morpher_)
        return nullptr;
    const std::string name = morpher_->GetDestinationTextureId();
    return name.empty() ? nullptr : Core::resourceManager.GetTexture(name);
}

bool CardLayerMorpher::IsBusy() const
{
    // A cycled morph keeps the layer busy for as long as it is active and shown; another one stops
    // counting at progress 1.
    return IsVisible() && morpher_->active && (morpher_->cycled || morpher_->GetProgress() < 1.0f);
}

void CardLayerMorpher::RequestResources(bool force)
{
    if (!morpher_)
        return;
    // This rewinds the morph even while the layer is hidden, so a forced request on a shown layer
    // makes it jump back to progress 0.
    if (force)
        Restart();
    if (shown_ == 0 && !force)
        return;
    for (const std::string& name : {morpher_->GetSourceTextureId(), morpher_->GetDestinationTextureId()})
        if (!name.empty())
            MarkCardResourceNeeded(*resources_, name);
}

void CardLayerMorpher::ReleaseResources()
{
    if (!morpher_)
        return;
    shown_ = 0;
    morpher_->ReleaseTextures();
}

void CardLayerMorpher::Show(float)
{
    Restart();
    shown_ = 1;
}

void CardLayerMorpher::SetLifetime(float time)
{
    if (morpher_)
        morpher_->lifetime = time;
}

void CardLayerMorpher::ShowFinished()
{
    Restart();
    // This has to follow Restart, which sets progress to 0.
    if (morpher_)
        morpher_->SetProgress(1.0f);
    shown_ = 1;
}
