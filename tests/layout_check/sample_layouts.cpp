// Every layer of the sample as a player meets it, in an 800 x 600 window and
// in a wide 1067 x 600 one: each is pushed over the sample screens' page the
// way its button pushes it, a few frames run, and then
//  - no shown widget lies partly outside the window or outside its panel;
//  - no two shown pressable widgets overlap, and no check box's caption lies
//    on its box;
//  - no caption is wider than its button, measured in its own font;
//  - every text stands out from what is drawn under it: a contrast ratio of
//    at least 3 (relative luminances, (L1 + 0.05) / (L2 + 0.05)) between the
//    text's colour and the pixels read back in its box that are not its own;
//  - a layer drawn alone over magenta hides the whole play area, unless it is
//    an overlay meant to show the screen under it.
// What is deliberately otherwise is listed in kExceptions, each with why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "field/harness/PlayHarness.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "support/TempFolder.h"

namespace {

using fieldharness::PlayHarness;

enum Rule { kInside, kOverlap, kCaption, kContrast, kOpaque };
const char* const kRuleNames[] = {"inside", "overlap", "caption", "contrast", "opaque"};

// A deliberate exception: the layer, the widget ("" for the layer itself, or
// the first of an overlapping pair) and the rule it is excused from.
struct Exception {
    const char* layer;
    const char* widget;
    Rule rule;
    const char* reason;
};

const Exception kExceptions[] = {
    // Overlays: shown over the screen they belong to, by design.
    {"Options", "", kOpaque, "a panel over the main menu, which stays in view around it"},
    {"FadesPanel", "", kOpaque, "a panel over the sample page"},
    {"FaerieLayer", "", kOpaque, "the faerie's bubble over the field or the book"},
    {"BookPanels", "", kOpaque, "the book's side panels, drawn over the book"},
    {"Cross", "", kOpaque, "the cross-fade draws the two screens it blends"},
    {"CrossFadeLogo", "", kOpaque, "a cross-fade over the two screens it blends"},
    {"CircleFader", "", kOpaque, "a fade over the screen it closes"},
    {"TransitionSlide", "", kOpaque, "slides its picture over the page, input-transparent"},
    {"ClickMessageEdit", "", kOpaque, "the field editor's message box over the field"},
    {"ConfirmRewriteLevel", "", kOpaque, "a question box over the field editor"},
    {"ChipSelecter", "", kOpaque, "a tool palette over the field editor"},
    {"RecSelecter", "", kOpaque, "a tool palette over the field editor"},
    {"RemoteBarriersSelecter", "", kOpaque, "a tool palette over the field editor"},
    {"TubeSelecter", "", kOpaque, "a tool palette over the field editor"},
    {"EditorFileList", "", kOpaque, "a file list over the field editor"},
    {"AnimName", "", kOpaque, "a name box over the faerie editor"},
    {"FaerieEditorSelectAnimation", "", kOpaque, "a list over the faerie editor"},
    {"MorphTexSelectionLayer", "", kOpaque, "a picture list over the morphing editor"},
    {"MorphLoadDlgLayer", "", kOpaque, "a file box over the morphing editor"},
    {"LevelComplete", "", kOpaque, "the level's end panel over the field"},
    {"StockWidgetsDelegate", "", kOpaque, "a box over the stock widgets' screen"},
    {"FaerieBlockFade", "", kOpaque, "a clear sheet that only holds the clicks while the menu's buttons fade in"},
    // The cross-promotion's curtains span the menu's whole 1116 pixel scene, centred.
    {"MoreKorvaneGamesLayer", "MoreKorvaneGamesShtori", kInside, "the curtains span the scene, wider than any window"},
};

const Exception* FindException(const std::string& layer, const std::string& widget, Rule rule)
{
    for (const Exception& e : kExceptions)
        if (e.rule == rule && layer == e.layer && (widget == e.widget || std::string(e.widget) == "*"))
            return &e;
    return nullptr;
}

// The layer files of the sample, and the resource lists their screens' scripts
// load before them.
const char* const kLayerFiles[] = {
    "Layers/Achievements.xml", "Layers/Book.xml", "Layers/Book3D.xml", "Layers/ClickMessageEdit.xml",
    "Layers/DeveloperWidgets.xml", "Layers/Editors.xml", "Layers/Ending.xml", "Layers/Fades.xml",
    "Layers/FadesPanel.xml", "Layers/Faerie.xml", "Layers/FaerieEditor.xml", "Layers/FaerieLayer.xml",
    "Layers/GameLayer.xml", "Layers/Intro.xml", "Layers/KitGallery.xml", "Layers/LevelComplete.xml",
    "Layers/LevelEditorTools.xml", "Layers/LoadScreen.xml", "Layers/Minigames.xml", "Layers/MoreKorvaneGames.xml",
    "Layers/MorphingEditor.xml", "Layers/Mult.xml", "Layers/Options.xml", "Layers/Profiles.xml",
    "Layers/Quest.xml", "Layers/SampleScreens.xml", "Layers/StockWidgets.xml", "Layers/Transitions.xml",
    "Layers/Videos.xml", "Layers/WidgetKit.xml", "MainMenu_GUI.xml",
};
const char* const kResourceLists[] = {"Match3Resources.xml", "QuestResources.xml", "BookResources.xml",
                                      "DeveloperWidgetsResources.xml"};

// Layers left out of the pushing, each with why; their widgets are still
// measured where they were loaded.
const std::map<std::string, std::string> kNotPushed = {
    {"LoadScreen", "the first screen, shown before the page exists; measured as loaded"},
    {"GameLayer", "needs a level started by its script; measured as loaded"},
    {"QuestLayer", "needs the quest screen's scene opened by its script; measured as loaded"},
    {"BookLayer", "needs the book's state set up by its script; measured as loaded"},
};

// The element names of the widgets a player presses, and of those that print a
// caption on their own face.
const std::set<std::string> kPressable = {"Button", "OldButton", "OldOldButton", "RoundButton", "CheckBox",
                                          "Slider", "EditBox", "ListBox", "ExtrasButton", "FillableButtonWidget"};
const std::set<std::string> kCaptioned = {"Button", "OldButton", "OldOldButton", "RoundButton", "ExtrasButton"};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Layer name -> (widget name -> element name), read from the layer files; the
// first layer of a name wins, as the GUI manager keeps it.
using WidgetKinds = std::map<std::string, std::map<std::string, std::string>>;

// Whether the position lies inside a "Controls" element.
bool Nested(const std::string& text, std::size_t at)
{
    int depth = 0;
    for (std::size_t p = text.find("Controls", 0); p != std::string::npos && p < at; p = text.find("Controls", p + 1)) {
        if (p >= 2 && text.compare(p - 2, 2, "</") == 0)
            --depth;
        else if (p >= 1 && text[p - 1] == '<')
            ++depth;
    }
    return depth > 0;
}

void ReadKinds(const std::string& text, WidgetKinds& kinds, std::vector<std::string>& order)
{
    static const std::regex elementRe("<([A-Za-z0-9_]+)\\s+name=\"([^\"]+)\"");
    std::string layer;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), elementRe); it != std::sregex_iterator(); ++it) {
        const std::string tag = (*it)[1];
        const std::string name = (*it)[2];
        if (tag == "Layer" && Nested(text, std::size_t(it->position()))) {
            // A widget's own layer set ("Layer" inside "Controls") is not a screen.
            continue;
        }
        if (tag == "Layer") {
            layer = kinds.count(name) ? std::string() : name;
            if (!layer.empty()) {
                kinds[layer];
                order.push_back(layer);
            }
        } else if (!layer.empty() && !kinds[layer].count(name)) {
            kinds[layer][name] = tag;
        }
    }
}

double Channel(std::uint32_t argb, int shift)
{
    const double c = double((argb >> shift) & 0xFFu) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t argb)
{
    return 0.2126 * Channel(argb, 16) + 0.7152 * Channel(argb, 8) + 0.0722 * Channel(argb, 0);
}

// The contrast ratio of two relative luminances.
double Contrast(double la, double lb)
{
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)));
    return d;
}

bool Shown(const GUI::Widget* widget)
{
    for (; widget; widget = widget->GetParent())
        if (!widget->isVisible() || widget->GetColor().a == 0)
            return false;
    return true;
}

// A text as the player sees it: where it is drawn and in what colour.
struct ShownText {
    std::string widget;
    IRect box;
    std::uint32_t colour;
    IRect panel;  // empty outside a panel
};

// The box a text covers when drawn at the anchor (y up, the anchor at its top
// for a top-aligned text), as TText::Draw lays it out.
IRect TextBox(TText& text, const IPoint& anchor)
{
    text.Rebuild();
    const IPoint size = text.GetSize();
    const TStyle& style = text.GetStyle();
    int top = anchor.y;
    if (style.valign == Center)
        top += size.y / 2;
    else if (style.valign == Bottom)
        top += size.y;
    int left = anchor.x;
    if (style.align == Center)
        left -= size.x / 2;
    else if (style.align == Right)
        left -= size.x;
    return IRect(left, top - size.y, size.x, size.y);
}

std::uint32_t TextColour(TText& text)
{
    const Color c = text.GetStyle().color;
    return 0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | std::uint32_t(c.b);
}

class SampleLayouts : public ::testing::Test {
protected:
    void Run(int windowWidth)
    {
        width_ = windowWidth;
        game.windowWidth = windowWidth;
        ASSERT_TRUE(game.Start(3));
        offset_ = IPoint((windowWidth - PlayHarness::kWidth) / 2, 0);
        for (const char* list : kResourceLists)
            Lua_DoString(std::string("LoadResource('") + list + "')");
        // The achievements' handler lives in the script that opens them.
        Lua_DoString("dofile('Scripts/Achievements.lua') achievementsLayerLoaded = true");
        std::vector<std::string> order;
        for (const char* file : kLayerFiles) {
            const std::string text = ReadText(game.Path(file));
            ASSERT_FALSE(text.empty()) << file;
            const std::size_t before = order.size();
            ReadKinds(text, kinds_, order);
            bool loaded = true;
            for (std::size_t i = before; i < order.size(); ++i)
                loaded = loaded && Core::gui.IsLayerLoaded(order[i]);
            if (!loaded)
                Lua_DoString(std::string("LoadLayersOnce('") + file + "')");
        }
        game.Frames(2);
        for (const std::string& name : order) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(Core::gui.IsLayerLoaded(name));
            Layer* layer = Core::gui.getLayer(name);
            ASSERT_NE(layer, nullptr);
            const bool push = !kNotPushed.count(name) && name != "SampleScreens";
            if (push) {
                Core::screen.pushLayer(layer);
                game.Frame();
            }
            CheckWidgets(*layer);
            if (push || name == "SampleScreens") {
                CheckTexts(*layer);
                CheckOpaque(*layer);
            }
            if (push)
                BackToThePage();
        }
        for (const std::string& line : failures_)
            ADD_FAILURE() << line;
        EXPECT_TRUE(failures_.empty()) << failures_.size() << " layout faults";
    }

    void Fail(const std::string& layer, const std::string& widget, Rule rule, const std::string& what)
    {
        if (FindException(layer, widget, rule))
            return;
        failures_.push_back(std::to_string(width_) + "x600 " + kRuleNames[rule] + " " + layer +
                            (widget.empty() ? "" : "/" + widget) + ": " + what);
    }

    static std::string Text(const IRect& r)
    {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
               std::to_string(r.height) + ")";
    }

    // The widget's rectangle on the screen, y up.
    static IRect OnScreen(const Layer& layer, const GUI::Widget& widget)
    {
        const IPoint at = widget.GetAncestorsOffset() + widget.GetPosition();
        return IRect(int(layer.position.x) + at.x, int(layer.position.y) + at.y, widget.GetWidth(),
                     widget.GetHeight());
    }

    static bool Overlap(const IRect& a, const IRect& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    static bool Within(const IRect& outer, const IRect& r)
    {
        return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
               r.y + r.height <= outer.y + outer.height;
    }

    std::string Kind(const std::string& layer, const std::string& widget) const
    {
        const auto l = kinds_.find(layer);
        if (l == kinds_.end())
            return std::string();
        const auto w = l->second.find(widget);
        return w == l->second.end() ? std::string() : w->second;
    }

    void CheckWidgets(Layer& layer)
    {
        const std::string& name = layer.GetName();
        const IRect window(0, 0, width_, PlayHarness::kHeight);
        std::vector<std::pair<GUI::Widget*, IRect>> pressable;
        for (const auto& owned : layer.GetWidgets()) {
            GUI::Widget* widget = owned.get();
            if (!Shown(widget) || widget->GetWidth() <= 0 || widget->GetHeight() <= 0)
                continue;
            const std::string kind = Kind(name, widget->GetName());
            if (kind.empty())
                continue;
            const IRect r = OnScreen(layer, *widget);
            if (!Within(window, r))
                Fail(name, widget->GetName(), kInside, Text(r) + " is outside the window");
            GUI::Widget* parent = widget->GetParent();
            if (parent && Kind(name, parent->GetName()) == "Panel" && parent->GetWidth() > 0 &&
                !Within(OnScreen(layer, *parent), r))
                Fail(name, widget->GetName(), kInside,
                     Text(r) + " sticks out of its panel " + parent->GetName() + " " + Text(OnScreen(layer, *parent)));
            if (kPressable.count(kind))
                pressable.emplace_back(widget, r);
            if (kCaptioned.count(kind)) {
                TText& caption = widget->GetText();
                caption.Rebuild();
                const int wide = caption.GetSize().x;
                if (wide > widget->GetWidth())
                    Fail(name, widget->GetName(), kCaption,
                         "the caption is " + std::to_string(wide) + " px wide on a face of " +
                             std::to_string(widget->GetWidth()));
            }
            if (kind == "CheckBox") {
                auto* box = dynamic_cast<GUI::CheckButton*>(widget);
                TText& caption = widget->GetText();
                if (box && !caption.IsEmpty()) {
                    const IRect text = TextBox(caption, IPoint(r.x, r.y) + box->GetCaptionOffset());
                    if (Overlap(text, r))
                        Fail(name, widget->GetName(), kOverlap, "its caption " + Text(text) + " lies on its box");
                }
            }
        }
        for (std::size_t i = 0; i < pressable.size(); ++i)
            for (std::size_t j = i + 1; j < pressable.size(); ++j)
                if (Overlap(pressable[i].second, pressable[j].second) &&
                    !FindException(name, pressable[j].first->GetName(), kOverlap))
                    Fail(name, pressable[i].first->GetName(), kOverlap,
                         Text(pressable[i].second) + " overlaps " + pressable[j].first->GetName() + " " +
                             Text(pressable[j].second));
    }

    // The texts the layer shows, with their boxes on the screen.
    std::vector<ShownText> Texts(Layer& layer)
    {
        std::vector<ShownText> texts;
        for (const auto& owned : layer.GetWidgets()) {
            GUI::Widget* widget = owned.get();
            if (!Shown(widget))
                continue;
            const IPoint at(int(layer.position.x) + widget->GetAncestorsOffset().x + widget->GetPosition().x,
                            int(layer.position.y) + widget->GetAncestorsOffset().y + widget->GetPosition().y);
            TText* text = nullptr;
            IPoint anchor = at;
            if (auto* label = dynamic_cast<GUI::StaticText*>(widget)) {
                text = label->GetShownText();
            } else if (auto* smooth = dynamic_cast<GUI::SmoothButton*>(widget)) {
                text = &widget->GetText();
                anchor = at + smooth->GetCaptionOffset();
            } else if (auto* button = dynamic_cast<GUI::Button*>(widget)) {
                text = &widget->GetText();
                anchor = at + button->GetCaptionOffset();
            } else if (auto* box = dynamic_cast<GUI::CheckButton*>(widget)) {
                text = &widget->GetText();
                anchor = at + box->GetCaptionOffset();
            }
            if (!text || text->IsEmpty())
                continue;
            const IRect box = TextBox(*text, anchor);
            GUI::Widget* parent = widget->GetParent();
            const IRect panel = parent && Kind(layer.GetName(), parent->GetName()) == "Panel"
                                    ? OnScreen(layer, *parent)
                                    : IRect();
            if (box.width > 0 && box.height > 0)
                texts.push_back({widget->GetName(), box, TextColour(*text), panel});
        }
        return texts;
    }

    // Draws what the screen shows (or the one layer over magenta) and reads it back.
    Render::FrameImage Draw(Layer* alone)
    {
        Render::RenderDeviceImpl& device = *Render::device;
        device.ResetViewport();
        device.BeginScene();
        device.ResetViewportToTarget();
        device.Begin2D();
        device.EnableTexturing(false);
        const std::uint32_t clear = alone ? 0xFFFF00FFu : 0xFF000000u;
        const float w = float(width_), h = float(PlayHarness::kHeight);
        device.DrawQuadRectUV(math::Vector3(0, h, 0), math::Vector3(w, h, 0), math::Vector3(0, 0, 0),
                              math::Vector3(w, 0, 0), clear, clear, clear, clear, FRect(0, 1, 0, 1));
        device.EnableTexturing(true);
        device.SetColorARGB(0xFFFFFFFFu);
        if (alone)
            alone->Draw();
        else
            Core::screen.Draw();
        device.End2D();
        Render::FrameImage image = Render::ReadFrame();
        device.EndScene();
        return image;
    }

    void CheckTexts(Layer& layer)
    {
        const std::vector<ShownText> texts = Texts(layer);
        if (texts.empty())
            return;
        for (const ShownText& text : texts) {
            if (!Within(IRect(0, 0, width_, PlayHarness::kHeight), text.box))
                Fail(layer.GetName(), text.widget, kInside, "its text " + Text(text.box) + " is outside the window");
            else if (text.panel.width > 0 && !Within(text.panel, text.box))
                Fail(layer.GetName(), text.widget, kInside,
                     "its text " + Text(text.box) + " sticks out of its panel " + Text(text.panel));
        }
        const Render::FrameImage image = Draw(nullptr);
        const double sx = double(image.width) / width_, sy = double(image.height) / PlayHarness::kHeight;
        for (const ShownText& text : texts) {
            const IRect scaled(int(std::ceil(text.box.x * sx)), int(std::ceil(text.box.y * sy)),
                               int(text.box.width * sx), int(text.box.height * sy));
            const IRect box = scaled.Intersection(IRect(0, 0, image.width, image.height));
            std::vector<double> under;
            int own = 0;
            for (int y = box.y; y < box.y + box.height; ++y)
                for (int x = box.x; x < box.x + box.width; ++x) {
                    const std::uint32_t p = image.At(x, y);
                    if (ChannelDistance(p, text.colour) <= 24)
                        ++own;
                    else
                        under.push_back(Luminance(p));
                }
            if (under.empty() || box.width <= 0)
                continue;
            // Most of a text's box is what lies under it; its median stands for it.
            std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
            const double ground = under[under.size() / 2];
            const double ratio = Contrast(Luminance(text.colour), ground);
            // A box that is nearly all of the text's own colour lies on that colour.
            const bool drowned = own > int(under.size()) * 4;
            if (ratio < 3.0 || drowned)
                Fail(layer.GetName(), text.widget, kContrast,
                     "contrast " + std::to_string(ratio).substr(0, 4) + " in " + Text(text.box));
        }
    }

    void CheckOpaque(Layer& layer)
    {
        if (FindException(layer.GetName(), "", kOpaque))
            return;
        const Render::FrameImage image = Draw(&layer);
        // VANTOREL_LAYOUT_DUMP names a folder for each layer's picture, to look at a fault.
        if (const char* dump = std::getenv("VANTOREL_LAYOUT_DUMP"))
            Render::SaveFramePng(image, std::string(dump) + "/" + layer.GetName() + ".png");
        // The window may be drawn scaled to fit the display: the play area in its pixels.
        // A screen with a backdrop covers the whole window, its side margins too.
        const double sx = double(image.width) / width_;
        const bool backdrop = HasBackdrop(layer);
        const int x0 = backdrop ? 0 : int(std::ceil(offset_.x * sx));
        const int x1 = backdrop ? image.width : int((offset_.x + PlayHarness::kWidth) * sx);
        int holes = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = x0; x < x1 && x < image.width; ++x)
                holes += ChannelDistance(image.At(x, y), 0xFFFF00FFu) <= 8;
        if (holes > 0)
            Fail(layer.GetName(), "", kOpaque,
                 std::to_string(holes) + " pixels of the " + (backdrop ? "window" : "play area") +
                     " show the screen under it");
    }

    // A background picture or a top-level solid rectangle over the whole play area.
    bool HasBackdrop(const Layer& layer) const
    {
        if (const Render::Texture* background = layer.GetBackground()) {
            const IRect r = background->GetRect();
            if (r.width >= PlayHarness::kWidth && r.height >= PlayHarness::kHeight)
                return true;
        }
        for (const auto& owned : layer.GetWidgets()) {
            const GUI::Widget* widget = owned.get();
            if (widget->GetParent() || !widget->isVisible() || Kind(layer.GetName(), widget->GetName()) != "SolidRect")
                continue;
            const IPoint at = widget->GetPosition();
            if (at.x <= 0 && at.y <= 0 && at.x + widget->GetWidth() >= PlayHarness::kWidth &&
                at.y + widget->GetHeight() >= PlayHarness::kHeight)
                return true;
        }
        return false;
    }

    // Back to the page alone, whatever the layer pushed meanwhile.
    void BackToThePage()
    {
        Core::screen.PopAllLayers();
        Core::screen.pushLayer("SampleScreens");
    }

    PlayHarness game;
    WidgetKinds kinds_;
    std::vector<std::string> failures_;
    int width_ = PlayHarness::kWidth;
    IPoint offset_;
};

TEST_F(SampleLayouts, EveryLayerFitsAn800x600Window) { Run(800); }

// The page pushed over the main menu hides the menu's buttons under its
// backdrop; over the menu, the options panel holds all its buttons. The
// menu is reached as a player reaches it, through the load screen.
TEST_F(SampleLayouts, ThePageHidesTheMenuAndTheOptionsPanelHoldsItsButtons)
{
    // The sample's "Guest" past the menu's first run, so the menu shows its buttons.
    testsupport::TempFolder data("vantorel-layouts-");
    ASSERT_TRUE(data.Made());
    std::string player = ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/GameInfo.xml");
    const std::string level = "<DataElem name=\"Level\" type=\"int\" value=\"12\" />";
    const std::size_t at = player.find(level);
    ASSERT_NE(at, std::string::npos);
    player.insert(at + level.size(), "<DataElem name=\"IntroShown\" type=\"bool\" value=\"1\" />");
    std::ofstream(data.Path() + "/GameInfo.xml", std::ios::binary) << player;
    game.dataFolder = data.Path();
    // The sample's own start: its load screen hands over to the menu at a click.
    game.startScript = "-- the sample's own start\n";
    game.firstLayer = "LoadScreen";
    ASSERT_TRUE(game.Start(3));
    game.frameTime = 1.0f / 20.0f;
    for (int i = 0; i < 60 && Core::screen.isLayerOnScreen("LoadScreen"); ++i) {
        game.Click(IPoint(PlayHarness::kWidth / 2, PlayHarness::kHeight / 2));
        game.Frames(10);
    }
    ASSERT_TRUE(game.RunUntil(
        [] { return Core::screen.getMainLayerName() == "MainMenu" && !Core::screen.HasTransitions(); }, 10));
    game.Frames(40);
    Lua_DoString("LoadLayersOnce('Layers/Options.xml')");
    Layer* menu = Core::gui.getLayer("MainMenu");
    ASSERT_NE(menu, nullptr);
    const char* const menuButtons[] = {"StartGame", "Achievements", "Options", "Exit"};
    const std::uint32_t face = 0xFF3070C0u;
    Render::FrameImage image = Draw(nullptr);
    if (const char* dump = std::getenv("VANTOREL_LAYOUT_DUMP"))
        Render::SaveFramePng(image, std::string(dump) + "/menu.png");
    // A point of each button's face above its caption, between the page's panel and its right column.
    auto facePoint = [menu](const char* name) {
        GUI::Widget* button = menu->getWidget(name);
        const IRect r = button ? OnScreen(*menu, *button) : IRect();
        return IPoint(r.x + 118, r.y + r.height - 8);
    };
    for (const char* name : menuButtons) {
        ASSERT_NE(menu->getWidget(name), nullptr) << name;
        const IPoint at = facePoint(name);
        EXPECT_LE(ChannelDistance(image.At(at.x, at.y), face), 8)
            << name << " on the menu: " << std::hex << image.At(at.x, at.y);
    }

    Core::screen.pushLayer("SampleScreens");
    game.Frame();
    image = Draw(nullptr);
    for (const char* name : menuButtons) {
        const IPoint at = facePoint(name);
        EXPECT_EQ(image.At(at.x, at.y) & 0xFFFFFFu, 0x1C2230u) << name << " shows through the page";
    }

    Core::screen.PopAllLayers();
    Core::screen.pushLayer("MainMenu");
    Core::screen.pushLayer("Options");
    game.Frame();
    image = Draw(nullptr);
    Layer* options = Core::gui.getLayer("Options");
    ASSERT_NE(options, nullptr);
    GUI::Widget* panel = options->getWidget("OptionsPanel");
    ASSERT_NE(panel, nullptr);
    const IRect p = OnScreen(*options, *panel);
    const std::uint32_t plate = 0x283040u;
    for (const char* name : {"SampleScreens", "Credits", "Back"}) {
        GUI::Widget* button = options->getWidget(name);
        ASSERT_NE(button, nullptr) << name;
        const IRect r = OnScreen(*options, *button);
        const int y = r.y + r.height / 2, top = r.y + r.height - 8;
        // The face above its caption, with the panel's plate on both sides of it.
        EXPECT_LE(ChannelDistance(image.At(r.x + 20, top), face), 8) << name;
        EXPECT_LE(ChannelDistance(image.At(r.x + r.width - 20, top), face), 8) << name;
        EXPECT_EQ(image.At(r.x - 4, y) & 0xFFFFFFu, plate) << name << " at its left";
        EXPECT_EQ(image.At(r.x + r.width + 4, y) & 0xFFFFFFu, plate) << name << " at its right";
        EXPECT_GT(r.x, p.x) << name;
        EXPECT_LT(r.x + r.width, p.x + p.width) << name;
    }
}

TEST_F(SampleLayouts, EveryLayerFitsA1067x600Window) { Run(1067); }

}  // namespace
