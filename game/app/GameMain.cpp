/*
 * Runs the program from start to exit in a fixed order, as later steps use what earlier ones set
 * up. The data folder comes before the instance guard and the log, the settings before the game
 * state, and the DirectX check before the application. The guard and the game state are declared
 * outside the application's block because the application refers to both until it is destroyed. A
 * second instance, unreadable settings or a failed graphics check end the run early, also with
 * exit code 0.
 */
#include "game/app/GameMain.h"

#include "game/app/FaerieSeams.h"
#include "game/field/FieldView.h"

#include "MM/SoundSeams.h"
#include "app/AppIdentity.h"
#include "app/Cursor.h"
#include "app/SoundOutput.h"
#include "foundation/FileAccess.h"
#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "game/app/MyApplication.h"
#include "game/app/Settings.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ExtrasButton.h"
#include "game/state/PlayerFile.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleModule.h"
#include "particles/effects/EffectObserver.h"
#include "platform/CrashHandler.h"
#include "platform/DataFolder.h"
#include "platform/GLWindow.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstanceGuard.h"
#include "render/DirectXVersion.h"
#include "render/RenderDeviceImpl.h"
// The resource lists' 3D models.
#include "scenegraph/model/ModelAnimationFactory.h"

#include <cmath>
#include <cstdio>

namespace {

// Layouts are built on a fixed height of 600; just the width varies, between the two limits below.
constexpr int kWindowHeight = 600;
constexpr int kMinWidth = 800;
constexpr int kMaxWidth = 1116;

// The flags are tested independently, so one start can write several of these lines. The log must
// be open by then.
void LogPlayerFileSetup(const PlayerFile::Setup& setup)
{
    if (setup.copied) LogMessage("The player file was copied from the installation");
    if (setup.replaced) LogMessage("The player file was replaced by the installation's for a new version");
    if (!setup.backup.empty()) LogMessage("The old player file was kept as " + setup.backup);
    if (setup.failed) LogError("The player file could not be prepared in the data folder");
}

// "Russian" gives the folder "Russian/" and "English" leaves the folder as it is. For any other
// locale the folder comes from the user's system and not from the locale's name.
void ChooseLanguageFolder(const std::string& locale)
{
    if (locale == "Russian")
        Core::LanguageSettings::SetLanguageFolder(locale + "/");
    else if (locale != "English")
        Core::LanguageSettings::SetLanguageFolder(Platform::DetectUserLanguageFolder());
}

void ApplyGameSettings(GameInfo& gameInfo, const StartupSettings& settings, const std::string& commandLine)
{
    Core::LanguageSettings::SetLanguageName(settings.locale);
    gameInfo.SetPremium(settings.premium);
    // Premium includes the challenges: premium on and challenges off in the settings still turns
    // them on.
    gameInfo.SetChallenges(settings.premium || settings.challenges);
    gameInfo.Load();
    gameInfo.SetGlobalString("ZipReportTo", settings.sitePath);
    gameInfo.SetModeFromArgument(commandLine);
    // The mode must already be set from the command line here. In the mode "part" the atlas stays
    // off whatever the settings say.
    const bool loadAtlas = gameInfo.GetMode() == "part" ? false : settings.loadAtlas;
    gameInfo.SetGlobalBool("load_atlas", loadAtlas);
    gameInfo.SetGlobalBool("show_collector_logo", settings.showCollectorLogo);
    gameInfo.SetGlobalBool("GoToSite", settings.goToSite);
    gameInfo.SetGlobalBool("NeedZipLog", settings.needZipLog);
    Core::LanguageSettings::SetCodePage(settings.codepage);
    Core::LanguageSettings::SetSpacesDoNotBreak(settings.ignoreSpaces);
    gameInfo.SetReadingFactor(settings.textSpeed);
    gameInfo.SetCrossPromotion(settings.mkgMainMenu);
    gameInfo.SetGlobalBool("advertisement", settings.advertisement);
    gameInfo.SetGlobalString("mkg_type", settings.mkgType);
    gameInfo.SetGlobalBool("show_end_mult", settings.showEndMult);
}

// A crash leaves its dump; the start after it reports it once.
void ReportEarlierCrashes(GameInfo& gameInfo, const std::string& dataFolder)
{
    const std::vector<std::string> dumps = Platform::TakeUnreportedCrashDumps(dataFolder);
    // Without new dumps no report is sent. Otherwise one report covers them all, made after their
    // names are in the log.
    if (dumps.empty()) return;
    for (const std::string& dump : dumps) LogMessage("Crash dump of an earlier run: " + dump);
    gameInfo.PackAndReportLogs();
}

// Video first: the probe needs it. Either failing shows the same box.
bool CheckDirectXVersion()
{
    unsigned packed = 0;
    char text[64] = {};
    // The tests stop at the first failure, so the version is asked for only once video is up. The
    // limit 0x90000 is the 9.0 named in the message.
    if (!Platform::InitVideo() || !GetDirectXVersion(packed, text, sizeof(text)) || packed < 0x90000) {
        ErrorMessage("DirectX Version:", "Required DirectX 9.0 or latest");
        return false;
    }
    return true;
}

}  // namespace

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    // Starts at 1 to leave out the program's own name; with no arguments the line is empty. No
    // quotes are added, so an argument with a space in it reads like two.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

int WindowWidthForDisplay(int width, int height)
{
    // The height is tested first, which keeps a zero out of the division. Displays of 4:3 or
    // narrower take the minimum: 1280 x 1024 is 1.25 and gives 800.
    if (height <= 0 || static_cast<float>(width) / static_cast<float>(height) <= 1.3333334f) return kMinWidth;
    const float scale = static_cast<float>(height) / static_cast<float>(kWindowHeight);
    // The width at a height of 600: 1920 x 1080 has a scale of 1.8 and gives 1067, while 2560 x
    // 1080 gives 1422 and is cut to 1116 below.
    int w = static_cast<int>(std::lround(static_cast<float>(width) / scale));
    // Matters for displays lower than 600, where the scale is under 1: 1000 x 500 gives 1200, cut
    // to 1000. The minimum is applied afterwards, so the result never falls below 800.
    if (w > width) w = width;
    if (w < kMinWidth) w = kMinWidth;
    if (w > kMaxWidth) w = kMaxWidth;
    return w;
}

// Centres the 800-wide layouts in the window. A width of 1067 gives 133, the half pixel being
// dropped, and 800 gives 0.
IPoint LayerOffsetForWidth(int width) { return IPoint((width - kMinWidth) / 2, 0); }

int GameMain(const std::string& commandLine)
{
    // 1. The data folder first: the guard's lock lives there.
    const std::string dataFolder = Platform::GetUserDataFolder();
    Platform::CreateDataFolders(dataFolder);
    Platform::InstallCrashHandler(dataFolder, dataFolder + "log.htm");
    SingleInstanceGuard guard(Core::kSingleInstanceName, dataFolder);
    // Another instance is already running, so this one leaves before it reads settings or touches
    // the player file.
    if (guard.FindFirstInstance()) return 0;
    Platform::InstallMessageBoxSink(nullptr);
    // Before any resource list names a sample.
    MM::InstallSoundSystem();
    // The resource lists' 3D models are made by the model library's factory.
    SceneGraph::InstallModelAnimations();

    // 2. Settings.
    StartupSettings settings;
    std::string error;
    // A file that cannot be read ends the run without a word; other errors go to stderr. The text
    // compared below has to match the one ReadSettingsFile sets.
    if (!ReadSettingsFile("Settings.xml", settings, error)) {
        // The log does not exist yet.
        if (error != "cannot be read") std::fprintf(stderr, "Settings.xml: %s\n", error.c_str());
        return 0;
    }
    GUI::ExtrasButton::SetScreensaverFileName(settings.screensaver);

    // 3., 4.
    if (settings.hasAppName) Core::WindowTitle() = settings.appName;
    ChooseLanguageFolder(settings.locale);

    // 5., 6. The working folder and the player file.
    if (!settings.path.empty()) SetWorkingDirectory(settings.path);
    GameInfo gameInfo;
    // Must come before ApplyGameSettings, which loads the game state. The log is not open yet, so
    // the outcome is kept in setup and logged further down.
    const PlayerFile::Setup setup = PlayerFile::PreparePlayerFile(PlayerFile::kFileName, dataFolder);
    gameInfo.SetSaveFolder(dataFolder);
    gameInfo.SetDefaultPlayerFile(PlayerFile::kFileName);

    // 7. The log.
    Log::Instance().Open(dataFolder + "log.htm", settings.clearLog);
    Log::Instance().WriteColored("Version: " + setup.installationVersion, "BLUE");
    LogPlayerFileSetup(setup);

    // 8. The game state.
    ApplyGameSettings(gameInfo, settings, commandLine);
    // Read after ApplyGameSettings, so that it reflects the loaded state; the application's
    // constructor takes it.
    const bool fullScreen = gameInfo.isFullScreen();
    ReportEarlierCrashes(gameInfo, dataFolder);

    // 9. Graphics, before any window.
    if (!CheckDirectXVersion()) return 0;

    // 10.
    Core::CursorOffset() = IPoint(-23, 19);
    // The particles' fallback texture follows the device's life.
    InstallParticleModule();

    {
        // 11. The faeries are made by the faerie library's factory.
        InstallFaerieFactory();
        // The destructor at the end of this block writes the game time, saves gameInfo and removes
        // the faerie seams, so the block's end is a step of the shutdown too.
        MyApplication application(gameInfo, fullScreen);
        application.registryKey = Core::kRegistryKey;
        application.applicationName = Core::WindowTitle();
        application.windowClass = Core::kWindowClassName;
        application.SetNumOfSplashes(settings.numOfSplashes);
        // Holds the guard by reference, which works because the guard is declared before the
        // application and so outlives it.
        application.SetRaiseRequestQuery([&guard] { return guard.TakeRaiseRequest(); });
        // Widgets get their effect containers; the loop runs the observer.
        Core::InstallEffects(application);
        Core::ConnectMessageQueue();

        // 12. The window size.
        const IRect mode = Render::device->FindDisplayMode(kMaxWidth, kWindowHeight);
        // The same width goes to the application, the device, the layer offset and the field's
        // view; they must agree, or layers and window would not line up.
        const int width = WindowWidthForDisplay(mode.width, mode.height);
        application.SetSize(width, kWindowHeight);
        Render::device->SetScreenSize(width, kWindowHeight);
        const IPoint offset = LayerOffsetForWidth(width);
        application.SetLayerOffset(offset);
        // The field's view spans a wide window (before any loader thread runs).
        SetFieldViewForWindow(width, offset.x);

        // 13. Start.
        application.SetSaveTextureInfo(settings.saveGfxFileInfo);
        application.StartWithGameTime(settings.loadStream);
        application.SetLoadScreen(nullptr);
        application.OffsetLayers(offset);
        application.SetDebugInfo(true);
        application.SetMaxFps(2000);

        // 14.
        application.Run();

        // 15.
        application.SetShuttingDown(true);
        // Messages go to the field and quest widgets just while their layers are on the screen, so
        // this comes before Shutdown. Nothing is sent when a start mode is set.
        application.SaveRunningScenes();
        // The tasks release their textures and effects while those still exist.
        ClearTaskQueues();
        application.Shutdown();
        EffectLibrary::Instance().Clear();
    }
    // Outside the block, so the application's destructor has finished before the sound output
    // closes.
    Core::GetSoundOutput()->Shutdown();
    return 0;
}
