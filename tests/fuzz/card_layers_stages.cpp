// A page's "Layers" and "Stages" read from the input over a small page whose
// lookups find the layers read; each stage is started, run, finished and drawn
// headless, and the layers' resources requested and released.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "book/card_support.h"
#include "fuzz/FuzzSupport.h"
#include "game/decorations/MorphMap.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace {

// The effects and the morph that inputs may name, and a hidden window to draw in.
bool SetUpOnce()
{
    ParticleEffect glow;
    glow.name = "Glow";
    for (float life : {0.5f, 2.0f}) {
        auto emitter = std::make_unique<ParticleSystemVer2>();
        emitter->lifeInitial = life;
        emitter->numOfParticles = 4;
        glow.AddEmitter(std::move(emitter));
    }
    ParticleEffect flat;
    flat.name = "Flat";
    flat.AddEmitter(std::make_unique<ParticleSystemVer2>());
    static_cast<ParticleSystemVer2&>(*flat.Emitters()[0]).lifeInitial = 0.0f;
    FUZZ_CHECK(cardtest::LoadEffects(fuzz::WriteWorkFile("fx.xml", ""), {&glow, &flat}));
    MorphMap::Get().Load(fuzz::WriteWorkFile(
        "Morphs.xml", "<M><Morpher name='m' lifetime='2' position='0,0' src_texture_id='fz_pic' transparent_dst='1'>"
                      "<vertex src='0,0,0' dst='0,0,0'/><vertex src='9,0,0' dst='9,0,0'/>"
                      "<vertex src='0,9,0' dst='0,9,0'/><triangle indices='0,1,2'/></Morpher></M>"));

    // llvmpipe's shader compiler crashes under the guard-page allocator that
    // the seeds also run under; the plain software rasterizer does not.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    Platform::GLWindowDesc desc;
    desc.width = 400;
    desc.height = 450;
    desc.hidden = true;
    static std::unique_ptr<Platform::GLWindow> window = Platform::GLWindow::Create(desc);
    FUZZ_CHECK(window);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetScreenSize(desc.width, desc.height);
    device.BindWindowDX(window.get(), desc.width, desc.height);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.LoadIdentity();
    device.BeginScene();
    device.Begin2D();
    device.EnableTexturing(true);
    CreateFallbackParticleTexture();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = SetUpOnce();
    (void)ready;

    cardtest::XmlText xml(fuzz::Bytes(data, size));
    const TiXmlElement* root = xml.Root();
    if (!root)
        return 0;
    cardtest::FakeCard card;
    card.LoadLayers(root->FirstChildElement("Layers"));
    std::vector<std::unique_ptr<CardStage>> stages;
    if (const TiXmlElement* list = root->FirstChildElement("Stages"))
        for (const TiXmlElement* e = list->FirstChildElement(); e && stages.size() < 16; e = e->NextSiblingElement())
            stages.push_back(std::make_unique<CardStage>(e, card));

    for (const auto& stage : stages) {
        stage->Start();
        for (int step = 0; step < 3; ++step) {
            card.Update(0.4f);
            stage->Update(0.4f);
            for (const auto& layer : card.layers)
                layer->RequestResources(false);
            card.Draw();
        }
        stage->Finish();
        FUZZ_CHECK(stage->IsDone());
        stage->Update(1.0f);
        card.Update(1.0f);
        card.Draw();
    }
    for (const auto& layer : card.layers) {
        layer->IsBusy();
        layer->GetTexture();
        layer->ReleaseResources();
        layer->Reset();
        FUZZ_CHECK(!layer->IsVisible());
    }
    return 0;
}
