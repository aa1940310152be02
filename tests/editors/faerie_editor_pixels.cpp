// The faerie editor's screen drawn headless: the grey ground, the earth faerie
// at the default position and the two guides through it in the guide colour;
// the editor's own texts, measured in the sample's font, clear of each other.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MessageBoxSink.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/device_fixture.h"
#include "support/SilentFaerieCalls.h"
#include "tools/editors/FaerieEditor.h"

namespace fs = std::filesystem;

namespace {

// Runs each test on a real device inside the sample's folder, because the resource and faerie
// paths are relative. The working folder belongs to the whole process, so the old one is kept and
// restored. The base is set up first and taken down last, since the uploaded images need its
// device.
class FaerieEditorPixels : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        saved_ = fs::current_path();
        fs::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Faeries/Air/AirFaerieResources.xml");
        Core::resourceManager.UploadGroup("AirFaerie");
        testsupport::SetSilentFaerieCalls();
        earth_ = Faerie::Create("earth");
        earth_->Init("Faeries/Earth/EarthFaerie.xml");
    }
    void TearDown() override
    {
        // The faerie is let go, both as the current one and by this fixture, before the resource
        // group she was set up with is released.
        Faerie::SetCurrent(nullptr);
        earth_.reset();
        Core::resourceManager.ReleaseGroup("AirFaerie");
        fs::current_path(saved_);
        DeviceTest::TearDown();
    }
    // Drops the alpha byte, so that colours compare by red, green and blue alone.
    static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

    MessageBoxRecorder boxes_;
    fs::path saved_;
    std::shared_ptr<Faerie> earth_;
};

}  // namespace

TEST_F(FaerieEditorPixels, GreyGroundFaerieAtTheDefaultPositionAndBothGuides)
{
    ::TiXmlDocument document;
    // The element leaves out the default position on purpose, to test the fallback. The guide
    // colour 0, 200, 255 is 0x00C8FF in hexadecimal, the value looked for below.
    Xml::ParsePaddedText(document, std::string("<FaerieEditor name='Test'>"
                                               "<AnimationControl x='200' y='250' width='500' height='20' "
                                               "marker_width='10' step_count='10'><ScaleColor/>"
                                               "<InactiveMarkerColor/><ActiveMarkerColor/><MarkerOutlineColor/>"
                                               "<PlaybackPinColor/></AnimationControl>"
                                               "<GuideColor r='0' g='200' b='255'/></FaerieEditor>"));
    FaerieEditor editor("Test", document.RootElement());  // no position: (400, 300)
    editor.AcceptMessage(Message("StartEditor"));
    Render::device->SetBlendMode(0);
    editor.Draw();

    EXPECT_EQ(Rgb(Pixel(100, 100)), 0x505050u);  // the ground
    EXPECT_EQ(Rgb(Pixel(760, 40)), 0x505050u);
    // The guides cross at the default position, so one lies on y = 300 and the other on x = 400.
    // Each is sampled near both ends, away from the faerie.
    EXPECT_EQ(Rgb(Pixel(100, 300)), 0x00C8FFu);  // the horizontal guide
    EXPECT_EQ(Rgb(Pixel(780, 300)), 0x00C8FFu);
    EXPECT_EQ(Rgb(Pixel(400, 60)), 0x00C8FFu);   // the vertical guide
    EXPECT_EQ(Rgb(Pixel(400, 580)), 0x00C8FFu);
    // The column 396 is four pixels left of the vertical guide, so the colours are the faerie's
    // own. The y axis points up: the head at 332 is above the torso at 290, and 400 is above both.
    EXPECT_EQ(Rgb(Pixel(396, 290)), 0x60A0E0u);  // her torso, beside the guide
    EXPECT_EQ(Rgb(Pixel(396, 332)), 0xF0D0B0u);  // her head
    EXPECT_EQ(Rgb(Pixel(396, 400)), 0x505050u);  // nothing above her
}

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from 0
// with width 10 and one from 10 give 10 < 10, which is false.
bool Overlap(const IRect& a, const IRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const IRect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// The sample's own editor element, or a narrower timeline with many steps.
std::string EditorText(bool sample)
{
    // The path is relative and is found because the fixture has moved into the sample's folder.
    // The element is printed back to text, so both kinds of layout reach the test as a string it
    // parses itself.
    if (sample) {
        ::TiXmlDocument layers;
        EXPECT_TRUE(layers.LoadFile("Layers/FaerieEditor.xml"));
        const TiXmlElement* layer = layers.RootElement()->FirstChildElement("Layer");
        const TiXmlElement* editor = layer->FirstChildElement("Controls")->FirstChildElement("FaerieEditor");
        std::string text;
        text << *editor;
        return text;
    }
    // Forty steps on 500 pixels leave about 12 pixels for each, too few for a label at every step,
    // so the timeline has to skip some.
    return "<FaerieEditor name='Test'><AnimationControl x='200' y='280' width='500' height='20' marker_width='10' "
           "step_count='40'><ScaleColor/><InactiveMarkerColor/><ActiveMarkerColor/><MarkerOutlineColor/>"
           "<PlaybackPinColor/></AnimationControl><GuideColor/><Slider name='Torso' x='560' y='560'/>"
           "<Slider name='Head' x='560' y='532'/><DefaultFaeriePos x='400' y='300'/></FaerieEditor>";
}

}  // namespace

// Nothing is drawn here. The rectangle of each text is worked out from the editor's own anchors
// and the measured width, then compared with the other texts, the sliders and the frame.
TEST_F(FaerieEditorPixels, OwnTextsKeepClearOfEachOtherAndTheSlidersInsideTheFrame)
{
    // The font has to be loaded before anything is measured, as all the widths and the height
    // below come from it.
    Core::resourceManager.LoadResourceFile("Resources.xml");
    ASSERT_TRUE(Render::IsFontLoaded("arial"));
    const int height = Render::GetFontHeight("arial");
    const auto box = [height](int left, int y, const std::string& text) {
        return IRect(left, y, Render::GetTextWidthInFont(text, "arial"), height);
    };
    struct Case {
        bool sample;
        float length;
        const char* name;
    };
    // The cases pair short and long names with the slider's shortest and longest lengths, 0.25 and
    // 45.25, as both change how wide the texts are.
    const Case cases[] = {
        {true, 0.25f, "UNNAMED!"}, {true, 1.25f, "Idle"}, {true, 45.25f, "WaveWandTwice"},
        {false, 1.0f, "UNNAMED!"}, {false, 45.25f, "WaveWandTwice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample ? "sample, " : "narrow, ") + c.name + ", " + std::to_string(c.length));
        const std::string element = EditorText(c.sample);
        ::TiXmlDocument document;
        Xml::ParsePaddedText(document, element);
        FaerieEditor editor("Test", document.RootElement());
        editor.AcceptMessage(Message("StartEditor"));
        editor.LoadAnimation(c.name, false);  // not in the file: only the name and the table entry
        // The length is set after loading, which brings a length of its own. It is then read back
        // from the slider, so that the timeline is labelled with the value the slider really
        // holds.
        editor.GetLengthSlider().SetLength(c.length);
        AnimationControl& timeline = editor.GetTimeline();
        timeline.SetLabelLength(editor.GetLengthSlider().GetLength());

        std::vector<std::pair<std::string, IRect>> texts;
        texts.emplace_back("Animation:", box(FaerieEditor::kAnimationLabelX, FaerieEditor::kAnimationLabelY,
                                             "Animation:"));
        const IPoint name = editor.AnimationNameAnchor();
        texts.emplace_back(editor.GetAnimationName(), box(name.x, name.y, editor.GetAnimationName()));
        const std::string lengthText = editor.GetLengthSlider().LengthText();
        const IPoint end = editor.LengthTextEnd();
        // The anchor is the right end of this text, so its left edge is found by taking off the
        // width: longer numbers grow to the left.
        texts.emplace_back(lengthText, box(end.x - Render::GetTextWidthInFont(lengthText, "arial"), end.y,
                                           lengthText));
        const std::vector<std::string> labels = timeline.ScaleLabels();
        const int stride = timeline.LabelStride();
        // The loop below reaches the last step when the stride divides the step count. With 40
        // steps a stride of 5 ends on 40, while a stride of 3 would stop at 39 and leave the end
        // without a label.
        EXPECT_EQ(timeline.GetStepCount() % stride, 0);  // the whole length stays labelled
        for (int i = 0; i <= timeline.GetStepCount(); i += stride) {
            const int w = Render::GetTextWidthInFont(labels[i], "arial");
            // The label hangs below the strip, and half its width is taken off the centre to get
            // the left edge.
            IRect label(timeline.LabelCentre(i, w) - w / 2, timeline.GetStrip().y - 17, w, height);
            // Neighbouring labels keep a gap besides not touching.
            if (i > 0) {
                // The last entry is the previous label from the second round on; in the first it
                // is still the length text. The reference must not be used after the emplace_back
                // below, which may move the vector's contents.
                const IRect& before = texts.back().second;
                EXPECT_GE(label.x - (before.x + before.width), 2) << labels[i];
            }
            texts.emplace_back(labels[i], label);
        }

        // Each slider: its track and knob, its bone name above and its angle
        // after; the length slider's track and knob.
        std::vector<std::pair<std::string, IRect>> sliders{{"length slider", IRect(580, 455, 184, 10)}};
        for (const TiXmlElement* s = document.RootElement()->FirstChildElement("Slider"); s;
             s = s->NextSiblingElement("Slider")) {
            const std::string bone = s->Attribute("name");
            int x = 0, y = 0;
            s->QueryIntAttribute("x", &x);
            s->QueryIntAttribute("y", &y);
            // The slider's y is the middle of its track, so the box of height 10 reaches 5 to
            // either side.
            sliders.emplace_back(bone, IRect(x, y - 5, 184, 10));
            sliders.emplace_back(bone + " name", box(x, y + 2, bone));
            // A fixed "-180" gives the room for the angle, whatever the bone's present angle is.
            sliders.emplace_back(bone + " angle", box(x + 184, y - 4, "-180"));
        }

        for (std::size_t k = 1; k < sliders.size(); ++k)
            EXPECT_FALSE(Overlap(sliders[0].second, sliders[k].second)) << "length slider on " << sliders[k].first;

        const IRect frame(0, 0, 800, 600);
        for (std::size_t a = 0; a < texts.size(); ++a) {
            const auto& [text, r] = texts[a];
            EXPECT_TRUE(frame.Contains(r)) << text << " " << Describe(r);
            // Starting at a + 1 compares each pair once and never a text with itself.
            for (std::size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(Overlap(r, texts[b].second))
                    << text << " " << Describe(r) << " on " << texts[b].first << " " << Describe(texts[b].second);
            for (const auto& [slider, s] : sliders)
                EXPECT_FALSE(Overlap(r, s)) << text << " " << Describe(r) << " on " << slider << " " << Describe(s);
        }
    }
}
