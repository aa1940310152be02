#pragma once

// What the page turners' fuzz targets share: the book's hidden window, a page
// mesh cache of 21 frames with the meshes both turners look for, the turn
// effect, and the input's element pointed at that cache.

#include <memory>
#include <string>

#include "book/card_support.h"
#include "book/page_cache.h"
#include "fuzz/BookFuzzing.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"

namespace fuzz {

// The cache's path.
inline const std::string& OpenTurnerFixture()
{
    static const std::string path = [] {
        OpenBookDevice();
        Render::device->EnableTexturing(true);
        CreateFallbackParticleTexture();
        ParticleEffect turn;
        turn.name = "laminating_page_2";
        auto emitter = std::make_unique<ParticleSystemVer2>();
        emitter->lifeInitial = 1.0f;
        emitter->numOfParticles = 4;
        turn.AddEmitter(std::move(emitter));
        FUZZ_CHECK(cardtest::LoadEffects(WriteWorkFile("fx.xml", ""), {&turn}));
        using pagecache::Place;
        const auto at = [](float x) { return [x](int k) { return Place{x + 0.1f * float(k), 0.0f, 1.0f}; }; };
        return WriteWorkFile("page.xml", pagecache::PageCache({{"side0", at(1.5f)},
                                                               {"side1", at(-1.5f)},
                                                               {"pageToLeft_meshShape1", at(-1.0f)},
                                                               {"pageToLeft_meshShape2", at(1.0f)},
                                                               {"pageToRight_meshShape1", at(0.5f)},
                                                               {"pageToRight_meshShape2", at(-0.5f)}},
                                                              21));
    }();
    return path;
}

// A "filename" of the input names the fixture, unless it is "none" (a file
// that is missing); target sides above 256 are cut to 256, so that an input
// costs no more than a few small targets.
inline void PointAtFixture(TiXmlElement& element)
{
    const char* file = element.Attribute("filename");
    if (file && std::string(file) != "none")
        element.SetAttribute("filename", OpenTurnerFixture());
    for (const char* side : {"model_width", "model_height"}) {
        int value = 0;
        if (element.QueryIntAttribute(side, &value) == TIXML_SUCCESS && value > 256)
            element.SetAttribute(side, 256);
    }
}

}  // namespace fuzz
