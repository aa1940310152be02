// A layer file with the credits, the final screen and the cross-promotion
// panel as it comes from the installation or a mod: every widget read from its
// element (the credits' labels, the panel's children), pressed, keyed, reset,
// advanced and drawn on a hidden window.

#include <memory>
#include <vector>

#include "foundation/Message.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/LayerFuzzing.h"
#include "game/frontend/FrontendOffers.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/WidgetTypes.h"
#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"

namespace {

const char* const kEffects =
    "<Effects version=\"2\"><Effect name=\"CreditsFlame\"><ParticleSystem name=\"a\" numOfParticles=\"4\" "
    "lifeInitial=\"0.2\" emitterType=\"point\" startTime=\"0\"/><ParticleSystem name=\"b\" numOfParticles=\"4\" "
    "lifeInitial=\"0.2\" emitterType=\"point\" startTime=\"0\"/></Effect><Effect name=\"CreditsSun\">"
    "<ParticleSystem name=\"p\" numOfParticles=\"4\" lifeInitial=\"0.2\" emitterType=\"point\" startTime=\"0\"/>"
    "</Effect></Effects>";

// One text for the credits' labels, so that a label can carry letters.
const char* const kTexts =
    "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell><Cell/><Cell/><Cell/>"
    "<Cell><Data>English</Data></Cell></Row><Row><Cell><Data>CreditsLine</Data></Cell><Cell/><Cell/><Cell/>"
    "<Cell><Data>AB CD</Data></Cell></Row></Table></Worksheet></Workbook>";

bool Prepare()
{
    fuzz::OpenHiddenDevice();
    FUZZ_CHECK(EffectLibrary::Instance().Load(fuzz::WriteWorkFile("effects.xml", kEffects), "Common"));
    FUZZ_CHECK(Core::resourceManager.LoadTextTableXml(fuzz::WriteWorkFile("texts.xml", kTexts)));
    // And one picture, "#CreditsPicture", for the labels' images.
    const std::string picture = fuzz::WriteWorkFile("credits_picture.png", "");
    const std::vector<unsigned char> pixels(16 * 16 * 4, 0xFF);
    FUZZ_CHECK(Render::WritePngBgraBottomUp(picture, 16, 16, pixels.data()));
    Core::resourceManager.AddTexture(picture, "CreditsPicture", "fuzz", false, false);
    Core::resourceManager.UploadGroup("fuzz");
    for (const auto& offer : GUI::WidgetTypeOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    for (const auto& offer : WidgetKitWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    for (const auto& offer : FrontendWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    return true;
}

void Exercise(GUI::Widget& widget)
{
    const Message messages[] = {Message("Init"),   Message("Appear"),       Message("KeyPress", "-37"),
                                Message("Reset"),  Message("ResetMoveWing"), Message("Release"),
                                Message("Other")};
    for (int frame = 0; frame < 8; ++frame) {
        const IPoint p(frame * 97 - 50, frame * 71 - 20);
        widget.MouseMove(p);
        widget.MouseDown(p);
        widget.MouseUp(p);
        widget.AcceptMessage(messages[frame % 7]);
        widget.Update(frame == 4 ? 130.0f : 0.3f);
        Core::effectObserver.Update(0.3f);
        // Drawn first, after the long step and last: drawing every frame was
        // most of a run's time, and the widgets' reading is the subject.
        if (frame == 0 || frame == 4 || frame == 7)
            widget.DrawTree();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    fuzz::FuzzLayerFile(data, size, Exercise);
    Core::effectObserver.Update(0.0f);
    return 0;
}
