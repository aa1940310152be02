// The cross-promotion panel's three files as they come from an installation:
// the input is cut at "\n====\n" into the settings, links and resources files,
// written into a temporary installation and its branding folder; the panel is
// then initialised, shown, moved over, clicked and drawn on a hidden window.
// Only web addresses may ever reach the opener.

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/Application.h"
#include "foundation/Message.h"
#include "fuzz/DeviceFuzzing.h"
#include "game/frontend/MoreKorvaneGamesWidget.h"
#include "game/state/GameInfo.h"
#include "platform/ShellOpen.h"
#include "render/PngWriter.h"

namespace {

namespace fs = std::filesystem;

class CheckingApplication : public Core::Application {
public:
    CheckingApplication() : Core::Application(false, nullptr) { SetSize(1024, 600); }
    void OpenExternalFile(const std::string&) override { FUZZ_CHECK(false); }
    void OpenWebAddress(const std::string& address) override { FUZZ_CHECK(Platform::IsWebAddress(address)); }
};

fs::path Installation() { return fs::path(fuzz::WorkFolder().Path()) / "install"; }

bool Prepare()
{
    fuzz::OpenHiddenDevice();
    static CheckingApplication app;
    fs::create_directories(Installation() / "Base");
    fs::create_directories(Installation() / "screenbranding" / "advertisement");
    fs::current_path(Installation() / "Base");
    // A picture the resources file may name, so that icons get placed.
    const std::vector<unsigned char> pixels(40 * 40 * 4, 0xFF);
    FUZZ_CHECK(Render::WritePngBgraBottomUp("icon.png", 40, 40, pixels.data()));
    return true;
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    // The game state the panel reads, new each input.
    GameInfo info;
    info.SetGlobalBool("advertisement", true);
    info.SetGlobalString("mkg_type", "Games");
    info.SetCrossPromotion(true);
    const std::string input = fuzz::Bytes(data, size);
    std::string parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? input.find("\n====\n", start) : std::string::npos;
        parts[i] = input.substr(std::min(start, input.size()), end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? input.size() : end + 6;
    }
    const fs::path branding = Installation() / "screenbranding" / "advertisement";
    Write(Installation() / "Base" / "MoreKorvaneGames_Settings.xml", parts[0]);
    Write(branding / "mkg_links.xml", parts[1]);
    Write(branding / "mkg_resources.xml", parts[2]);

    MoreKorvaneGamesWidget panel("panel", nullptr);
    panel.AcceptMessage(Message("Init"));
    panel.AcceptMessage(Message("Appear"));
    const IPoint points[] = {IPoint(0, 0), IPoint(120, 120), IPoint(600, 50), IPoint(-70000, 900000)};
    for (int frame = 0; frame < 12; ++frame) {
        panel.Update(frame == 3 ? 1.0f : 0.1f);
        const IPoint& p = points[frame % 4];
        panel.MouseMove(p);
        panel.MouseDown(p);
        panel.MouseUp(p);
        panel.Draw();
    }
    panel.AcceptMessage(Message("Release"));
    panel.Draw();
    return 0;
}
