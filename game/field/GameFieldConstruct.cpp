// The field's construction from its layer element, its settings files and
// its styles. The constructor may run on a loader thread with a shared GL
// context: textures come only through the resource manager or are decoded
// and uploaded under the decode lock, render targets and device buffers are
// left for the main thread, and no script runs.

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "game/field/GameField.h"
#include "game/field/SquareTextures.h"
#include "game/state/GameInfo.h"
#include "game/widgets/HandButtonSimple.h"
#include "game/widgets/TransitionHooks.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr const char* kElementFolders[4] = {"Air", "Fire", "Ground", "Water"};
constexpr int kWrap = 2;

// Pads with zeros to match the numbered picture files: 7 becomes "007" and 32 becomes "032".
std::string ThreeDigits(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", i);
    return text;
}

// These styles have a second background, Fon2. ApplyStyle and ReleaseStyle both ask here, so that
// what one uploads the other releases.
bool IsCloudStyle(const std::string& name)
{
    return name == "AirSorceress" || name == "AirPegasus" || name == "FireIfrit";
}

// These styles bring animated caustics and the Fish resource group, which ApplyStyle drops again
// for the other styles.
bool IsWaterStyle(const std::string& name)
{
    return name == "WaterNeptune" || name == "WaterMermaid" || name == "WaterCaptain" || name == "WaterTurtle";
}

// A texture decoded from its file and uploaded at once, filtered and wrapping.
std::unique_ptr<Render::Texture> UploadedFromFile(const std::string& path, Render::Texture* reuse)
{
    // Held from decoding to upload, so that no other thread taking this lock can decode in
    // between.
    std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
    std::unique_ptr<Render::Texture> texture;
    // A texture passed in is refilled in place and the function returns null, since the caller
    // still owns it. Without one, a new texture is made and its ownership goes to the caller.
    if (reuse) {
        reuse->Release();
        reuse->LoadImage(path);
    } else {
        texture = Render::Texture::TextureFromPath(path);
        reuse = texture.get();
    }
    reuse->SetBilinear(true);
    reuse->SetAddressMode(kWrap);
    reuse->Upload(true);
    return texture;
}

const TiXmlElement* Child(const TiXmlElement* xml, const char* name) { return xml ? xml->FirstChildElement(name) : nullptr; }

}  // namespace

std::atomic<bool> GameField::developerKeyY{true};

// Finds just what has been entered in the textures map, mainly by Construct. An id that was not
// entered gives null and is not loaded on demand.
Render::Texture* GameField::Tex(const std::string& id) const
{
    const auto found = textures.find(id);
    return found == textures.end() ? nullptr : found->second;
}

GameField::GameField(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    // The bare state has to exist first, because Construct builds on it: the sentinel, for one, is
    // only adjusted there.
    InitBareField();
    Construct(xml);
}

void GameField::Construct(const TiXmlElement* xml)
{
    // Fetches a texture and files it under its id, which is how Tex finds it later. Asking again
    // for the same id replaces the entry.
    auto look = [this](const char* id, bool bilinear = false) {
        Render::Texture* texture = Core::resourceManager.GetTexture(id, bilinear);
        textures[id] = texture;
        return texture;
    };

    // 2.
    fieldAlpha = 1.0f;
    editMode = false;
    zoom = 1.0f;
    energyMinLevel = 10.0f;
    // A fallback time scale, held both in the settings and in slot 0 of the flat array.
    // LoadFieldSettings overwrites the array when the settings file loads.
    settings.startSettings.time_scale = 0.15f;
    startSettings[0] = 0.15f;
    blockCount = 0;

    // 3.
    infoTooltip = std::make_unique<Tooltip>(Child(xml, "Tooltip"));
    fieldTooltip = std::make_unique<FieldTooltip>(Child(xml, "FieldTooltip"));
    panelTooltip = std::make_unique<Tooltip>(Child(xml, "BonusTooltip"));

    // 4.
    for (const int y : {85, 70, 55})
        editorSliders.push_back(std::make_unique<SliderBar>(false, 330, y, 150, 6, 14));

    // 5. Made on first use by the main thread.
    postTargets.push_back(std::make_unique<Render::RenderTargetHolder>(800, 600, true, false));
    // A device that reports a zero size still gives targets of at least one pixel.
    const int windowWidth = std::max(Render::device->GetTargetWidth(), 1);
    const int windowHeight = std::max(Render::device->GetTargetHeight(), 1);
    // The order in postTargets is fixed by these pushes: index 0 is 800 by 600, 1 to 3 have the
    // window's size, and 4 is 800 by 600 again.
    for (int i = 0; i < 3; ++i)
        postTargets.push_back(std::make_unique<Render::RenderTargetHolder>(windowWidth, windowHeight, true, false));
    postTargets.push_back(std::make_unique<Render::RenderTargetHolder>(800, 600, true, false));

    // 6.
    if (FieldServices::Get().GameTaskQueue) {
        taskQueue = FieldServices::Get().GameTaskQueue();
        // Both the factory and its result may be empty, and the field then runs without a task
        // queue.
        if (taskQueue) {
            taskQueue->LoadTasks("GameFieldTasks.xml");
            taskQueue->SetGameField(this);
        }
    }

    // 7.
    editMode = false;
    // Missing game info counts as not being in developer mode. The flag is static, so clearing it
    // applies to all fields at once, and nothing in the construction sets it back.
    if (GameInfo* info = Info(); !info || !info->IsDeveloperMode())
        developerKeyY = false;

    // 8. drawBuffers stay empty, with no device buffer.

    // 9.
    current_.store(this);

    // 10.
    look("#MapImages");
    look("#BonusStands");
    look("#MinichipShadows");

    // 11.
    ResetEnergyPool();

    // 12.
    for (int i = 1; i <= 4; ++i)
        bonusSmall[i - 1] = look(("#IBonus" + IntToString(i) + "Small").c_str());
    // The three thresholds are 0 when there is no game info, as BalanceValue returns 0 then.
    longChain[0] = BalanceValue("LongChain1");
    longChain[1] = BalanceValue("LongChain2");
    longChain[2] = BalanceValue("LongChain3");
    static const char* const kEndings[4] = {"Charged", "ChargedDown", "Completed", "Ready"};
    // The outer index is the ending and the inner one the bonus, so bonusTooltipTexts[1][2] is
    // "Bonus3ChargedDown". The texts are appended, which means that a second run would double the
    // lists.
    for (int ending = 0; ending < 4; ++ending)
        for (int i = 1; i <= 4; ++i)
            bonusTooltipTexts[ending].push_back("Bonus" + IntToString(i) + kEndings[ending]);

    // 13.
    ResetBubbles();

    // 14.
    if (FieldServices::Get().LetterText) {
        startTitleText = FieldServices::Get().LetterText("");
        loseLifeText = FieldServices::Get().LetterText("LoseLifeText");
    }

    // 15.
    for (const char* id : {"#Coin", "#RamkaLeft", "#PanelMatch3LeftTop", "#PanelMatch3LeftBottom", "#RamkaRight",
                           "#PanelMatch3RightBottom", "#RamkaTop", "#PanelMatch3Bottom", "#MapSymbols", "#Mouse",
                           "#Probirka", "#ProbRamka", "#ProbFill", "#ProbFillActive", "#ProbUp", "#ProbUp2", "#Bubble"})
        look(id);

    // 16.
    mapButtons.push_back(std::make_unique<HandButtonSimple>("Map", this, 29, 26, look("#GameMapNormal"),
                                                            look("#GameMapActive"), look("#GameMapPressed")));
    closeMapButtons.push_back(std::make_unique<HandButtonSimple>("CloseMap", this, 621, 449, look("#MapCloseNormal"),
                                                                 look("#MapCloseActive"), look("#MapClosePressed")));

    // 17.
    LoadChipTexture();

    // 18.
    LoadStyles();
    // The slots stay empty until ApplyStyle meets a water style, which then fills them.
    for (auto& slot : styleCaustics)
        slot.reset();

    // 19.
    levelMap.LoadTextures();
    for (const char* id : {"#Map", "#MapLarge", "#MapEarth", "#MapScope"})
        look(id);
    for (const char* id : {"#LightBall", "#Breakings", "#Ring", "#Ice", "#IcePieces", "#StonePieces", "#MusorPieces",
                           "#RecArrow", "#Ray"})
        look(id);

    // 20.
    for (const char* name : {"clown", "lion", "treug", "nemo", "green", "clown", "lion", "treug", "nemo", "green"})
        fish.push_back(std::make_unique<SwimmingFish>(name));

    // 21.
    LoadChipColors();
    LoadGamePanel();

    // 22.
    ChipKnockGate() = 1.0f;
    activeBonus = -1;

    // 23.
    LoadSquareTextures();

    // 24.
    for (const char* id : {"#EnergyPart", "#SquareExterns", "#Arrows"})
        look(id)->SetBilinear(true);

    // 25.
    LoadFieldSettings();

    // 26.
    ownCaustics.clear();
    // Loads 4 times 32 pictures. ownCaustics owns the textures in one flat list, while
    // energyCaustics holds plain pointers by element and frame. For element 1 and frame 3 the file
    // is caustics_003.jpg in the Fire folder, kept at index 34 of the list and at [1][2] of the
    // table.
    for (int e = 0; e < 4; ++e)
        for (int i = 1; i <= 32; ++i) {
            const std::string path =
                std::string("textures\\energy\\") + kElementFolders[e] + "\\caustics_" + ThreeDigits(i) + ".jpg";
            ownCaustics.push_back(UploadedFromFile(path, nullptr));
            // The pointer stays valid while the list grows, since growing moves the owning
            // pointers and not the textures. Clearing ownCaustics would leave this table dangling.
            energyCaustics[e][i - 1] = ownCaustics.back().get();
        }

    // 27.
    BuildEnergyPalette(-1);

    // 28.
    for (const char* id : {"#EditPanel", "#EditVertPanel", "#EditLeftRight"})
        look(id);

    // 29. The wall part and the sentinel are the bare field's.
    sentinel.earth = 0;
    // GetSquare's callers compare its result with the sentinel to recognise a place without a
    // square. Marked as having no chip, it also reads as an empty square where its chip is asked
    // for.
    sentinel.noChip = true;
    // Starting at the sentinel gives the editor a square to compare with before the first touch,
    // with no null case.
    editorLastTouched = &sentinel;

    // 30.
    BuildBorderPieces();

    // 31.
    current_.store(this);
    InitPostEffects();

    // 32.
    bookFrames.clear();
    // Ordered Air, Fire, Earth, Water, like the element folders above. These textures are not
    // entered in the textures map, so Tex does not find them.
    for (const char* id : {"BookAirRamka", "BookFireRamka", "BookEarthRamka", "BookWaterRamka"})
        bookFrames.push_back(Core::resourceManager.GetTexture(id));

    // The selection frame's piece, looked up once with bilinear filtering and
    // kept with the field's other textures.
    look("#FramePiece", true);
}

int GameField::BalanceValue(const std::string& name)
{
    GameInfo* info = Info();
    return info ? info->GetGlobalInt(name) : 0;
}

void GameField::LoadChipTexture() { chipsTexture = Core::resourceManager.GetTexture("#Chips"); }

void GameField::LoadFieldSettings()
{
    // When loading fails, the minimum energy level of 10 and the start time scale of 0.15 set by
    // Construct remain in force.
    if (!settings.Load())
        return;
    energyMinLevel = settings.energyMinLevel;
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 6; ++k)
            energyColorSets[e][k] = settings.energyColorSets[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)];
    const StartLevelSettings& s = settings.startSettings;
    // The position in this list is the index in startSettings, so the order must not change:
    // time_scale is 0, in step with the default in Construct, and min_magnifier is 15. A new
    // setting needs a larger size here, in the copy and in the member array.
    const float values[16] = {s.time_scale,           s.map_lifetime,         s.map_static_time,
                              s.map_sliding_time,     s.map_fading_start,     s.map_fading_time,
                              s.map_zooming_start,    s.map_zooming_time,     s.map_rcv_fading_start,
                              s.map_rcv_fading_time,  s.map_blurring_alpha,   s.gamescreen_alpha_start,
                              s.gamescreen_alpha_speed, s.start_text_start,   s.squares_alpha_time_scale,
                              s.min_magnifier};
    std::copy(values, values + 16, startSettings);
}

void GameField::LoadChipColors()
{
    chipColorTable.Load();
    for (int n = 0; n < ChipColors::kCount; ++n)
        chipColors[n] = chipColorTable[n];
}

void GameField::LoadGamePanel()
{
    // The panel is loaded with twice the layer offset.
    const IPoint offset = GetLayerOffset();
    gamePanel.Load(IPoint(2 * offset.x, 2 * offset.y));
    for (int i = 0; i < GamePanel::kSlots; ++i) {
        const ::BonusSlot& slot = gamePanel.Slots()[static_cast<std::size_t>(i)];
        // The slot values are copied, so a later change inside gamePanel does not reach bonusSlots
        // until this method runs again.
        bonusSlots[i] = GameField::BonusSlot{slot.index, slot.position, slot.charge, slot.phase};
    }
}

void GameField::LoadStyles() { styles.Load(); }

// Clears everything and then writes the known counters back as zeros, so that they exist before
// the first event. The chain counters run from NumberOfChain3 to NumberOfChain12.
void GameField::ResetStatistics()
{
    statistics.Clear();
    statistics.SetInt("NumTrys", 0);
    statistics.SetInt("NumRestart", 0);
    for (int length = 3; length <= 12; ++length)
        statistics.SetInt("NumberOfChain" + IntToString(length), 0);
    statistics.SetInt("TotalSquares", 0);
}

void GameField::ResetLogValues()
{
    for (Square& square : squares)
        square.logValue = 0;
}

// Before a style is applied this returns a shared empty style, so callers need no null test. It is
// static, which keeps the returned reference valid after the call.
const FieldStyle& GameField::CurrentStyle() const
{
    static const FieldStyle kEmpty;
    return currentStyle ? *currentStyle : kEmpty;
}

// Switches textures, decoration colour and style resources to the named style. It does not release
// the previous style's backgrounds; that is ReleaseStyle's work.
void GameField::ApplyStyle(const std::string& name)
{
    // 1.
    currentStyle = &styles.Get(name);
    // ReleaseStyle builds its resource names from this member, so it has to run before the name is
    // replaced if the former backgrounds are to go.
    styleName = name;
    // Decorations added from now on take the style's depth colour.
    decorationColour = currentStyle->ryushkaDepthColor;
    // 2.
    static const int kOrder[6] = {StyleStrata, StyleTransh, StyleBgBottom, StyleBgMiddle, StyleBgTop, StyleBgEmpty};
    // styleTextures follows kOrder and not the numbering of the style's own list: slot 0 is the
    // strata and slot 5 the empty background. A layer without a texture name becomes null, which
    // the filtering loop below has to skip.
    for (int i = 0; i < 6; ++i) {
        const std::string& textureName = currentStyle->textures[static_cast<std::size_t>(kOrder[i])];
        styleTextures[i] = textureName.empty() ? nullptr : Core::resourceManager.GetTexture("#" + textureName);
    }
    // 3.
    fonTexture = Core::resourceManager.GetTexture("#Fon_" + name);
    // GetTexture takes the id with its leading "#", whereas the upload and release calls take the
    // bare resource name.
    Core::resourceManager.UploadResource("Fon_" + name);
    scopeTexture = Core::resourceManager.GetTexture("#LevelScope_" + name);
    Core::resourceManager.UploadResource("LevelScope_" + name);
    if (IsCloudStyle(name)) {
        fon2Texture = Core::resourceManager.GetTexture("#Fon2_" + name);
        Core::resourceManager.UploadResource("Fon2_" + name);
        fon2Texture->SetBilinear(true);
        fon2Texture->SetAddressMode(kWrap);
    } else {
        // The pointer is cleared before the resource is released, so the field no longer refers to
        // a second background that this style does not have.
        fon2Texture = nullptr;
        Core::resourceManager.ReleaseResource("Fon2_" + name);
    }
    // 4.
    for (int i = 0; i < 6; ++i)
        if (styleTextures[i]) {
            styleTextures[i]->SetBilinear(true);
            // The StyleTransh layer is filtered like the rest but is left out of the wrapping
            // mode.
            if (kOrder[i] != StyleTransh)
                styleTextures[i]->SetAddressMode(kWrap);
        }
    for (Render::Texture* texture : {fonTexture, scopeTexture}) {
        texture->SetBilinear(true);
        texture->SetAddressMode(kWrap);
    }
    // 5.
    pieces11Texture = Core::resourceManager.GetTexture("#Pieces11", true);
    // 6.
    if (IsWaterStyle(name)) {
        LoadStyleCaustics(FieldStyles::CausticsPrefix(name));
        Core::resourceManager.UploadGroup("Fish");
    } else {
        ReleaseStyleCaustics();
        Core::resourceManager.ReleaseGroup("Fish");
    }
}

// Releases the backgrounds of the style last applied. The style caustics and the Fish group are
// left alone; ApplyStyle drops those when the next style is not a water one.
void GameField::ReleaseStyle()
{
    Core::resourceManager.ReleaseResource("Fon_" + styleName);
    Core::resourceManager.ReleaseResource("LevelScope_" + styleName);
    if (IsCloudStyle(styleName))
        Core::resourceManager.ReleaseResource("Fon2_" + styleName);
}

void GameField::LoadStyleCaustics(const std::string& prefix)
{
    for (int i = 1; i <= 32; ++i) {
        auto& slot = styleCaustics[i - 1];
        const std::string path = prefix + "_" + ThreeDigits(i) + ".jpg";
        // When one water style follows another, the existing texture objects are refilled, so
        // pointers to them stay valid. The call then returns null, which is ignored because the
        // slot keeps its ownership.
        if (slot)
            UploadedFromFile(path, slot.get());
        else
            slot = UploadedFromFile(path, nullptr);
    }
}

void GameField::ReleaseStyleCaustics()
{
    for (auto& slot : styleCaustics)
        slot.reset();
}
