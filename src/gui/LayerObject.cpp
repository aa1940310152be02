/*
 * Creates the pictures, effects, animations and symbols of a layered animation from XML elements
 * and draws them at their place. Constructors read the attributes and look up what they can;
 * OnShow and OnHide then bracket the time in which textures and animations need their resources
 * loaded. Scripts steer the objects through the public fields, which each Draw reads afresh, and
 * through Command. Textures and animations share one placing routine, while symbols set up their
 * own matrix and effects draw themselves.
 */
#include "gui/LayerObject.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/XmlAttributes.h"
#include "particles/EffectLibrary.h"
#include "render/Animation.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

// The library's prototype copied; null (the library logs it) when it has none.
std::unique_ptr<ParticleEffect> CopyEffect(const std::string& name)
{
    EffectLibrary& library = EffectLibrary::Instance();
    // Asking for the prototype first means that Copy is called only for a name the library has.
    if (name.empty() || !library.GetEffect(name))
        return nullptr;
    return library.Copy(name);
}

// The picture drawn at `drawn` size and centred by `centring`, both already
// scaled, about the object's pivot under its tint.
void DrawPlaced(const LayerObject& object, float centringW, float centringH, float drawnW, float drawnH,
                const FRect* uv)
{
    Render::RenderDeviceImpl& device = *Render::device;
    Render::PushColor(object.color);
    device.PushMatrix();
    // The origin moves to the pivot, so the rotation turns the picture about it. The centring size
    // includes twice the pivot offset, which cancels the shift: with width 100, rotX 10 and scale
    // 1 it is 120, the left edge lies at x + 10 - 60 = x - 50, and the unrotated picture stays
    // centred on x.
    device.Translate(math::Vector3(object.x + object.rotX * object.scale, object.y + object.rotY * object.scale, 0.0f));
    device.Rotate(kZAxis, object.angle);
    if (uv)
        Render::DrawFRectUVxywh(-centringW / 2.0f, -centringH / 2.0f, drawnW, drawnH, *uv);
    else
        Render::DrawFRect(-centringW / 2.0f, -centringH / 2.0f, drawnW, drawnH);
    device.PopMatrix();
    Render::PopColor();
}

}  // namespace

void LayerObject::MoveToPivot() const
{
    // Only moves the origin; LoSymbol::Draw adds the scale and the rotation itself.
    Render::device->Translate(math::Vector3(x + rotX * scale, y + rotY * scale, 0.0f));
}

// --- LoTexture ---

LoTexture::LoTexture(const TiXmlElement& element)
{
    width_ = Xml::ReadFloat(&element, "width");
    height_ = Xml::ReadFloat(&element, "height");
    if (!Xml::HasAttr(&element, "texture")) {
        // Half the size puts the rectangle's top-left corner at the origin: 200 by 100 gives (100,
        // 50).
        x = width_ / 2.0f;
        y = height_ / 2.0f;
        return;
    }
    hasTexture_ = true;
    const std::string value = Xml::ReadString(&element, "texture");
    // A resource id can be resolved and centred at once. A file path is only remembered, and
    // texture_ stays null until OnShow loads the picture.
    if (!value.empty() && value[0] == '#') {
        isResourceId_ = true;
        texture_ = Core::resourceManager.GetTexture(value, true);
        texture_->SetBilinear(true);
        texture_->SetAddressMode(1);
        CentreOnPicture();
    } else {
        path_ = value;
    }
}

LoTexture::~LoTexture() = default;

// Needs texture_ to be set. It overwrites x and y, and for a picture file this happens at every
// show, so a position set earlier does not outlast a hide and show.
void LoTexture::CentreOnPicture()
{
    const IRect size = texture_->GetRect();
    x = float(size.width) / 2.0f;
    y = float(size.height) / 2.0f;
}

void LoTexture::OnShow()
{
    // Repeated calls do nothing, which keeps each upload matched by one release.
    if (shown_)
        return;
    shown_ = true;
    if (!hasTexture_)
        return;
    if (isResourceId_) {
        // The texture's whole group is uploaded, and OnHide releases the same group.
        Core::resourceManager.UploadGroup(texture_->group);
        return;
    }
    // A later show reloads the image into the same object, so pointers handed out by GetTexture
    // stay valid.
    if (ownTexture_)
        ownTexture_->LoadImage(path_);
    else
        ownTexture_ = Render::Texture::TextureFromPath(path_, false, 1);
    texture_ = ownTexture_.get();
    texture_->SetBilinear(true);
    texture_->SetAddressMode(1);
    texture_->Upload(true);
    CentreOnPicture();
}

void LoTexture::OnHide()
{
    if (!shown_)
        return;
    shown_ = false;
    if (!hasTexture_)
        return;
    if (isResourceId_)
        Core::resourceManager.ReleaseGroup(texture_->group);
    else if (ownTexture_)
        ownTexture_->Release();  // kept for the next show
}

void LoTexture::Command(const std::string& command)
{
    // These switch mirroring on and do not toggle it; "Additive" and "Alpha" switch the blending
    // back and forth. Other commands are ignored.
    if (command == "WrapH")
        mirrorX_ = true;
    else if (command == "WrapV")
        mirrorY_ = true;
    else if (command == "Additive")
        additive_ = true;
    else if (command == "Alpha")
        additive_ = false;
}

void LoTexture::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    if (additive_)
        device.SetBlendMode(Render::BLEND_ADDITIVE);
    if (texture_) {
        texture_->Bind(0, 0);
        // Drawn at the allocated size with the whole texture range, so the
        // pixels keep their size, and centred by the logical size.
        const IRect allocated = texture_->GetAllocatedRect();
        // With a logical width of 100 and an allocated width of 128, unscaled and without a pivot
        // offset, the quad runs from -50 to 78, which leaves the logical part centred from -50 to
        // 50.
        const IRect logical = texture_->GetRect();
        float drawnW = float(allocated.width) * scale * scaleX;
        float drawnH = float(allocated.height) * scale * scaleY;
        float centringW = (float(logical.width) + 2.0f * rotX) * scale * scaleX;
        float centringH = (float(logical.height) + 2.0f * rotY) * scale * scaleY;
        // Both signs change together: the quad then starts at the opposite edge and runs
        // backwards, from 50 to -50 for a width of 100, which flips the picture about the pivot.
        if (mirrorX_) {
            drawnW = -drawnW;
            centringW = -centringW;
        }
        if (mirrorY_) {
            drawnH = -drawnH;
            centringH = -centringH;
        }
        DrawPlaced(*this, centringW, centringH, drawnW, drawnH, nullptr);
    } else {
        // Texturing is off just for the rectangle, so it is filled with the plain tint; it must be
        // on again for whatever is drawn next.
        device.EnableTexturing(false);
        DrawPlaced(*this, width_, height_, width_, height_, nullptr);
        device.EnableTexturing(true);
    }
    if (additive_)
        device.SetBlendMode(Render::BLEND_ALPHA);
}

// --- LoEffect ---

LoEffect::LoEffect(const TiXmlElement& element)
{
    if (!Xml::HasAttr(&element, "effect"))
        return;
    effectName_ = Xml::ReadString(&element, "effect");
    effect_ = CopyEffect(effectName_);
}

LoEffect::~LoEffect() = default;

void LoEffect::Update(float dt)
{
    // A hidden effect stands still and goes on from the same state when it is visible again.
    if (effect_ && isVisible)
        effect_->Update(dt);
}

void LoEffect::Draw()
{
    if (!effect_)
        return;
    // Handed over at each draw, as scripts change the fields directly. Of the colour only the
    // alpha counts: 51 becomes 0.2.
    effect_->SetPosition(FPoint(x, y));
    effect_->SetAlpha(float(color.a) / 255.0f);
    effect_->Draw();
}

void LoEffect::Command(const std::string& command)
{
    if (command == "Reset") {
        // After "Finish" the effect is gone, so "Reset" copies it from the library again; the name
        // was kept for this. An unknown name leaves it null, and Update and Draw then do nothing.
        if (!effect_)
            effect_ = CopyEffect(effectName_);
        if (effect_) {
            effect_->SetPosition(FPoint(x, y));
            effect_->Reset();
        }
    } else if (command == "Finish") {
        effect_.reset();
    }
}

// --- LoAnimation ---

LoAnimation::LoAnimation(const TiXmlElement& element)
    : animationId_(Xml::ReadString(&element, "animation"))
{
    animation_ = Core::resourceManager.GetAnimation(animationId_);
}

LoAnimation::~LoAnimation() = default;

// Goes by id, so it does not depend on animation_ being set. There is no shown flag as in
// LoTexture: each call reaches the resource manager.
void LoAnimation::OnShow() { Core::resourceManager.UploadResource(animationId_); }
void LoAnimation::OnHide() { Core::resourceManager.ReleaseResource(animationId_); }

void LoAnimation::Update(float dt)
{
    // Runs on while isVisible is false, unlike LoEffect.
    if (animation_)
        animation_->Update(dt);
}

void LoAnimation::Draw()
{
    if (!animation_)
        return;
    animation_->Bind(0, 0);
    const float w = float(animation_->GetFrameWidth());
    const float h = float(animation_->GetFrameHeight());
    // The frame's own texture range: frames may share one picture.
    const FRect uv = animation_->GetUV();
    // The centring size carries twice the pivot offset, as in LoTexture::Draw, so an unrotated
    // frame stays centred on x and y.
    DrawPlaced(*this, (w + 2.0f * rotX) * scale * scaleX, (h + 2.0f * rotY) * scale * scaleY, w * scale * scaleX,
               h * scale * scaleY, &uv);
}

// --- LoSymbol ---

LoSymbol::LoSymbol(const TiXmlElement& element)
    : texture_(Core::resourceManager.GetTexture("#ReceiversSymbols", true)),
      startFrame_(Xml::ReadIntOr(&element, "startFrame", 0))
{
}

int LoSymbol::GetCurrentFrame() const
{
    // Only the fraction of the cycle counts, so the frames repeat about every 1.43 seconds. At 1.8
    // seconds the value is 1.26, the fraction 0.26 gives frame 10, and a start frame of 5 makes it
    // 15.
    const float a = time_ * 0.7f;
    const float f = a - std::trunc(a);
    // A start frame from the scene file near the int limit stops there.
    const long long frame =
        static_cast<long long>(startFrame_) + static_cast<long long>(std::trunc(float(kFramesPerCycle) * f));
    return int(std::min<long long>(frame, std::numeric_limits<int>::max()));
}

FRect LoSymbol::CellUV(int frame)
{
    // Nineteen cells take 988 of the 1024 pixels, so the rest of a row stays unused. Frame 20 is
    // column 1, row 1: u runs from 52/1024 to 104/1024 and v from about 0.797 to 0.898.
    const int column = frame % kPerRow;
    const int row = frame / kPerRow;
    const float uStart = float(column) * float(kCell) / 1024.0f;
    // Rows are counted from the sheet's top; texture v counts from its bottom.
    const float vEnd = 1.0f - float(row) * float(kCell) / 512.0f;
    return FRect(uStart, uStart + float(kCell) / 1024.0f, vEnd - float(kCell) / 512.0f, vEnd);
}

void LoSymbol::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    texture_->Bind(0, 0);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    Render::PushColor(color);
    device.PushMatrix();
    MoveToPivot();
    // The scale is issued before the rotation and so acts after it, along the unrotated axes:
    // unequal scaleX and scaleY skew a turned symbol. DrawPlaced has the scale in the sizes
    // instead, so there it acts before the turn.
    device.Scale(scaleX * scale, scaleY * scale, 1.0f);
    device.Rotate(kZAxis, angle);
    // The cell spans -26 to 26 both ways, so its middle lies on the pivot.
    Render::DrawRectUV(IRect(-kCell / 2, -kCell / 2, kCell, kCell), CellUV(GetCurrentFrame()));
    device.PopMatrix();
    Render::PopColor();
}

// --- the engine's kinds ---

LayerObject* CreateEngineLayerObject(const TiXmlElement& element)
{
    // An element without a name is turned down before anything is built or looked up.
    if (!element.Attribute("name"))
        return nullptr;
    std::unique_ptr<LayerObject> object;
    const std::string& kind = element.ValueStr();
    if (kind == "Texture")
        object = std::make_unique<LoTexture>(element);
    else if (kind == "Effect")
        object = std::make_unique<LoEffect>(element);
    else if (kind == "Animation")
        object = std::make_unique<LoAnimation>(element);
    else if (kind == "Symbol")
        object = std::make_unique<LoSymbol>(element);
    else
        return nullptr;
    object->name = Xml::ReadString(&element, "name");
    // The smart pointer owns the object until here, so an exception while the name is set would
    // not leak it.
    return object.release();
}
