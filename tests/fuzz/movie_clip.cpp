// Movie clip files: their resources (pictures, sheets cut into frames, numbered
// frames, effects), objects, tracks and triggers, then the clip played, looped
// and rewound while its objects are asked where they are.

#include <cmath>
#include <memory>
#include <string>

#include "MM/cutscene/MoviePlayerMovie.h"
#include "MM/cutscene/MoviePlayerResources.h"
#include "fuzz/FuzzSupport.h"
#include "render/PngWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool pictures = [] {
        fuzz::WriteWorkFile("p.png", "");
        // A 16 x 8 sheet: two 8 x 8 frames side by side, as the seeds cut it.
        unsigned char pixels[16 * 8 * 4];
        for (std::size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<unsigned char>(i * 7);
        Render::WritePngBgraBottomUp("s.png", 16, 8, pixels);
        Render::WritePngBgraBottomUp("p.png", 4, 4, pixels);
        return true;
    }();
    (void)pictures;

    const std::string path = fuzz::WriteWorkFile("clip.xml", fuzz::Bytes(data, size));
    auto resources = std::make_shared<MoviePlayer::ResourceManager>();
    MoviePlayer::Movie movie(resources);
    movie.LoadFile(path);
    movie.SetLooped(true);
    movie.Rewind();
    movie.SetPaused(false);
    for (int step = 0; step < 12; ++step) {
        movie.Update(0.25f);
        FUZZ_CHECK(movie.GetCurrentTime() >= 0.0f);
        FUZZ_CHECK(movie.GetDuration() <= 0.0f || movie.GetCurrentTime() <= movie.GetDuration());
        FUZZ_CHECK(!std::isnan(movie.GetNormalisedTime()));
        movie.GetObjectPosition("a");
    }
    movie.SetLooped(false);
    movie.Rewind();
    movie.Update(1e6f);
    movie.Update(0.1f);
    FUZZ_CHECK(!movie.IsLoaded() || movie.GetDuration() > 0.0f);
    return 0;
}
