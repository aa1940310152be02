// A main menu item list as it comes from the installation or a mod: loaded
// with every kind built so far, then updated, pressed, moved over, released,
// sent the shadow's and the wizard's messages and drawn on a hidden window.

#include <cstdlib>
#include <memory>

#include "foundation/Message.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/decorations/MorphMap.h"
#include "game/frontend/MenuItemList.h"
#include "particles/EffectLibrary.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace {

const char* const kEffects =
    "<Effects version=\"2\"><Effect name=\"Burst\"><ParticleSystem name=\"p\" numOfParticles=\"4\" "
    "lifeInitial=\"0.2\" lifeVariation=\"0\" emitterType=\"point\" startTime=\"0.05\" needStartDeadCounter=\"true\" "
    "deadCountTime=\"0.05\"/></Effect><Effect name=\"Spark\"><ParticleSystem name=\"p\" numOfParticles=\"4\" "
    "lifeInitial=\"0.2\" emitterType=\"point\" startTime=\"0\"/></Effect>"
    // The shark's and the hand's slots.
    "<Effect name=\"akula_1\"><ParticleSystem name=\"p\" numOfParticles=\"2\" lifeInitial=\"0.2\" "
    "emitterType=\"point\" startTime=\"0\"/></Effect><Effect name=\"Wizard_p5_1\"><ParticleSystem name=\"p\" "
    "numOfParticles=\"2\" lifeInitial=\"0.2\" emitterType=\"point\" startTime=\"0.05\" "
    "needStartDeadCounter=\"true\" deadCountTime=\"0.05\"/></Effect></Effects>";

const char* const kMorphers =
    "<M><Morpher name='Morph' lifetime='0.5' position='1,2' transparent_src='1' dst_texture_id='none'>"
    "<vertex src='0,0,0' dst='4,4,0'/><vertex src='4,0,0' dst='4,0,0'/>"
    "<vertex src='0,4,0' dst='0,4,0'/><triangle indices='0,1,2'/></Morpher></M>";

bool Prepare()
{
    // Mesa's JIT rasteriser crashes under the guard-page allocator the seeds
    // also run with; the plain software one draws the same.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    Platform::GLWindowDesc desc;
    desc.hidden = true;
    // Drawn as on an 800 x 600 screen; the software rasteriser fills only the
    // small window's corner.
    desc.width = fuzz::kSmallWindowWidth;
    desc.height = fuzz::kSmallWindowHeight;
    static std::unique_ptr<Platform::GLWindow> window = Platform::GLWindow::Create(desc);
    FUZZ_CHECK(window);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetScreenSize(800, 600);
    device.BindWindowDX(window.get(), 800, 600);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.LoadIdentity();
    device.BeginScene();
    device.Begin2D();
    FUZZ_CHECK(EffectLibrary::Instance().Load(fuzz::WriteWorkFile("effects.xml", kEffects), "Common"));
    MorphMap::Get().Load(fuzz::WriteWorkFile("morphers.xml", kMorphers));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    Menu::ItemList list;
    list.LoadFromFile(fuzz::WriteWorkFile("items.xml", fuzz::Bytes(data, size)));
    const IPoint points[] = {IPoint(0, 0), IPoint(5, 5), IPoint(400, 300), IPoint(-30000, 2000000)};
    for (int frame = 0; frame < 12; ++frame) {
        list.Update(frame == 5 ? 11.0f : 0.1f);
        const IPoint& p = points[frame % 4];
        list.MouseMove(p);
        if (list.MouseDown(p))
            FUZZ_CHECK(list.Captured() != nullptr);
        if (frame % 3 == 0)
            list.MouseUp(p);
        // Only the capture line here, after the long step: drawing up to ten
        // thousand motes and rays is most of a run's time, and the list's
        // reading is the subject. The items are drawn once, at the end.
        if (frame == 11)
            list.Draw(true);
    }
    // The shadow's messages, then the wizard's.
    const Message messages[] = {Message("hide"),         Message("show"),
                                Message("StartIntro"),   Message("SoundIntro", "start"),
                                Message("WizardHideText", "now"), Message("SoundIntro", "stop"),
                                Message("StopIntro"),    Message("WizardHideText"),
                                Message("WizardClearStack")};
    for (const auto& item : list.Items())
        for (const Message& message : messages) {
            item->AcceptMessage(message);
            item->Update(0.05f);
        }
    list.Update(0.5f);
    list.Draw();
    if (!list.Items().empty())
        FUZZ_CHECK(list.Find(list.Items().front()->GetId()) != nullptr);
    return 0;
}
