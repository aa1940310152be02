/*
 * Turns mouse input into sounds, messages and a hover time, from which Lift derives scale, shadow
 * offset and glow for Draw. A click only posts "down" and "press" under the button's name; the
 * file is opened when an "Execute" message comes back. Execute builds its path on the install
 * folder read from Registry.xml, which is read anew on each call.
 */
#include "game/widgets/ExtrasButton.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <tinyxml.h>

#include "app/Application.h"
#include "app/Input.h"
#include "app/SoundOutput.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "gui/MessageManagerImpl.h"
#include "gui/WidgetCursor.h"
#include "platform/DataFolder.h"
#include "platform/ShellOpen.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

// Gives "" for text that does not parse, another root element or no matching value. The first
// "InstallPath" decides: if its type is not "REG_SZ" the search ends there, even if a later one
// would fit.
std::string InstallPathFromRegistryText(const std::string& text)
{
    TiXmlDocument document;
    Xml::ParsePaddedText(document, text);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root || root->ValueStr() != "Registry")
        return "";
    for (const TiXmlElement* value = root->FirstChildElement("Value"); value;
         value = value->NextSiblingElement("Value")) {
        if (Xml::ReadString(value, "name") != "InstallPath")
            continue;
        if (Xml::ReadString(value, "type") != "REG_SZ")
            return "";
        const std::string data = Xml::ReadString(value, "data");
        // "C:\Game\" becomes "C:\Game\Base\". Empty data stays empty, so that "Base\" is not
        // returned alone.
        return data.empty() ? "" : data + "Base\\";
    }
    return "";
}

std::string GetRegistryInstallPath()
{
    std::ifstream in(Platform::GetUserConfigFolder() + "Registry.xml", std::ios::binary);
    if (!in)
        return "";
    std::ostringstream text;
    text << in.rdbuf();
    const std::string path = InstallPathFromRegistryText(text.str());
    if (!path.empty())
        Log::Instance().WriteColored("GetRegistryInstallPath: answer == " + path, "Green");
    return path;
}

namespace GUI {

namespace {

std::string& ScreensaverFileName()
{
    // One name shared by all buttons, created on first use, so it can be set before any button
    // exists.
    static std::string name;
    return name;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    // stat also succeeds for a folder, hence the extra check of the file type.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void ExtrasButton::SetScreensaverFileName(const std::string& fileName) { ScreensaverFileName() = fileName; }

const std::string& ExtrasButton::GetScreensaverFileName() { return ScreensaverFileName(); }

ExtrasButton::ExtrasButton(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    if (xml) {
        link_ = Xml::ReadString(xml, "link");
        if (const TiXmlElement* state = xml->FirstChildElement("state")) {
            if (Xml::HasAttr(state, "texture"))
                texture_ = Core::resourceManager.GetTexture(Xml::ReadString(state, "texture"));
            if (Xml::HasAttr(state, "shadow"))
                shadow_ = Core::resourceManager.GetTexture(Xml::ReadString(state, "shadow"));
        }
    }
    // The picture's size sets the button's rectangle, which HitTest needs.
    if (texture_)
        SetRect(IRect(position_, texture_->width, texture_->height));
    else
        LogError("ExtrasButton " + name + ": no \"texture\"; it is neither drawn nor pressed");
}

bool ExtrasButton::HitTest(const IPoint& p)
{
    // The order matters: the texture pointer is checked before it is used, and the pixel is looked
    // up only for a point inside the rectangle, relative to its corner.
    return texture_ && rect_.ContainsInclusive(p) && !texture_->IsTransparentAt(p.x - rect_.x, p.y - rect_.y);
}

bool ExtrasButton::MouseDown(const IPoint& p)
{
    if (Core::Input::IsRightButtonDown())
        return false;
    // The test reads pressed_ before the base class handles the press, so a button already held
    // down sends no second "down" and plays no second click.
    if (!pressed_ && HitTest(p)) {
        Core::messageManager.putMessage(Message(name_, "down"));
        Core::GetSoundOutput()->PlaySample("ButtonClick");
    }
    const bool took = Widget::MouseDown(p);
    if (took && GetCursor())
        GetCursor()->SetNormal();
    return took;
}

void ExtrasButton::MouseUp(const IPoint& p)
{
    // A release away from the button sends no "press". The flags are read before the base class
    // handles the release.
    if (mouseOver_ && pressed_)
        Core::messageManager.putMessage(Message(name_, "press"));
    Widget::MouseUp(p);
}

void ExtrasButton::MouseMove(const IPoint& p)
{
    if (!HitTest(p)) {
        mouseOver_ = false;
        return;
    }
    // With hoverCursor_ set the cursor turns active on hover unless static_ is set; without it,
    // only while the button is pressed.
    if (GetCursor() && (hoverCursor_ ? !static_ : pressed_))
        GetCursor()->SetActive();
    // mouseOver_ is still the state of the previous move here, so the sound plays on entering and
    // not on each move.
    if (!mouseOver_ && !pressed_)
        Core::GetSoundOutput()->PlaySample("ButtonOnMouse");
    mouseOver_ = true;
}

void ExtrasButton::Update(float dt)
{
    // The time runs up and down between 0 and kHoverDuration. A mouse that leaves at 0.075 s lets
    // the button sink from that height without a jump, and pressing lowers it as well.
    if (mouseOver_ && !pressed_)
        hoverTime_ = std::min(hoverTime_ + dt, kHoverDuration);
    else
        hoverTime_ = std::max(hoverTime_ - dt, 0.0f);
}

float ExtrasButton::Lift() const { return math::ease(hoverTime_ / kHoverDuration, 0.4f, 0.4f); }

float ExtrasButton::GetScale() const
{
    const float k = Lift();
    if (k <= 0.0f)
        return 1.0f;
    // The ends return exact values; between them the scale follows the lift, about 1.015 at 0.5.
    if (k >= 1.0f)
        return 1.03f;
    return 1.0f + 0.029999971f * k;
}

FPoint ExtrasButton::GetShadowOffset() const
{
    const float k = Lift();
    // A lift of 0.5 moves the shadow by (2.5, -2.5).
    return FPoint(5.0f * k, -5.0f * k);
}

void ExtrasButton::Draw()
{
    if (!texture_)
        return;
    const float k = Lift();
    const float w = float(texture_->width);
    const float h = float(texture_->height);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(float(position_.x), float(position_.y), 0.0f));
    device.PushMatrix();
    // The two shifts make the picture grow about its centre. At width 200 and scale 1.03 the left
    // edge moves to -3 and the right edge to 203.
    device.Translate(math::Vector3(w / 2.0f, h / 2.0f, 0.0f));
    device.ScaleUniform(GetScale());
    device.Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
    if (shadow_) {
        const FPoint offset = GetShadowOffset();
        // The shadow's shift is nested in the scaled matrix, so it grows with the picture, and it
        // is drawn first to lie beneath it.
        device.PushMatrix();
        device.Translate(math::Vector3(offset.x, offset.y, 0.0f));
        shadow_->Draw(IPoint(0, 0));
        device.PopMatrix();
    }
    texture_->Draw(IPoint(0, 0));
    // The picture is drawn a second time over itself with at most 0.1 opacity, growing with the
    // lift. The blend mode goes back to 0 for whatever is drawn next.
    device.SetBlendMode(2);
    Render::PushAlpha(0.1f * k);
    texture_->Draw(IPoint(0, 0));
    Render::PopAlpha();
    device.SetBlendMode(0);
    device.PopMatrix();
    device.PopMatrix();
}

void ExtrasButton::AcceptMessage(const Message& message)
{
    if (message.is("Execute"))
        Execute();
}

void ExtrasButton::Execute() const
{
    // With no stored folder this is "", and the paths below become relative.
    const std::string dir = GetRegistryInstallPath();
    if (name_ == "Screensaver") {
        if (ScreensaverFileName().empty())
            return;
        // The ".." steps out of "Base": an install path of "C:\Game\" leads to
        // "C:\Game\screenbranding\ScreenSaver\".
        const std::string path = dir + "..\\screenbranding\\ScreenSaver\\" + ScreensaverFileName();
        const std::string resolved = ResolveDiskPath(path);
        if (resolved.empty()) {
            LogError("ExtrasButton " + name_ + ": no screensaver " + path);
            return;
        }
        Platform::StartProgram(resolved);
        return;
    }
    if (link_.empty())
        return;
    const std::string path = dir + link_;
    const std::string resolved = ResolveDiskPath(path);
    // Covers both an unresolved path, which is empty, and a folder.
    if (!IsRegularFile(resolved)) {
        LogError("ExtrasButton " + name_ + ": no document " + path);
        return;
    }
    if (Core::Application* application = Core::Application::Get())
        application->OpenExternalFile(resolved);
    else
        Platform::OpenWithDesktop(resolved);
}

}  // namespace GUI
