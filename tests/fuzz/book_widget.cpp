// The book built from a fixed layer element over a card list and editor
// values taken from the input (split at the first NUL byte): a few updates
// and draws headless, a turn, then destroyed, writing the values back into
// the work folder.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/XmlDocument.h"
#include "fuzz/BookFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/book/BookWidget.h"
#include "game/state/GameInfo.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "render/PngWriter.h"

namespace {

const char* const kElement =
    "<BookWidget name='BookWidget'><MosaicSettings/><TitleAnimatedPage/>"
    "<ActiveBookmarkEffects><effect name='fx' x='1' y='2'/></ActiveBookmarkEffects>"
    "<BookmarkHighlightSpeed value='4'/><LeftBmkAnchor x='10' y='100'/><RightBmkAnchor x='700' y='100'/>"
    "<ShadowBmkAnchor/><LeftBmkPoly><Point x='0' y='0'/><Point x='30' y='0'/><Point x='30' y='20'/></LeftBmkPoly>"
    "<RightBmkPoly/><LeftPagePoly/><RightPagePoly/><BmkAlphaSpeed value='5'/><BmkDarkeningStep value='20'/>"
    "<BmkDarkeningSpeed value='3'/><AnimatedPage/><LaminatingPage/><PagingMidTime forward='0.5' backward='0.5'/>"
    "<PagingTimings interval='0.25' duration='1'/>"
    "<ShadowWidthSplineForward><key value='0'/><key value='1'/></ShadowWidthSplineForward>"
    "<ShadowWidthSplineBackward/><LamShadowWidthSpline/><LaminatingPageEffect name='fx' start='0.5'/>"
    "<LeftFramePos/><RightFramePos/><RightStdFramePos/><Indicators/><DrawingDelayStD value='1'/>"
    "<StDGlareTime value='2'/><Layer name='BookPanels'/></BookWidget>";

// The bookmarks' pictures as small files in the work folder. A picture that is
// not found is looked for again, under every file form, each time it is
// bound, and the bookmarks are bound most. The book's other pictures stay
// missing: found, each costs the software rasteriser more per frame than the
// looking.
void WriteBookmarkPictures()
{
    static const char* const kPictures[] = {"BookLeftBmkActive",   "BookLeftBmkHighlighted",  "BookLeftBmkShadows",
                                            "BookRightBmkActive",  "BookRightBmkHighlighted", "BookRightBmkInactive",
                                            "BookRightBmkShadows"};
    // One column of four rows, one row an element.
    const std::vector<unsigned char> pixels(1 * 4 * 4, 0x80);
    const std::string folder = fuzz::WorkFolder().Path() + "/";
    for (const char* name : kPictures)
        FUZZ_CHECK(Render::WritePngBgraBottomUp(folder + name + ".png", 1, 4, pixels.data()));
}

struct Prepared {
    Xml::TiXmlDocument element;
};

// The player state the book starts from, made again for each input.
std::unique_ptr<GameInfo> FreshGameInfo()
{
    auto info = std::make_unique<GameInfo>();
    info->SetSaveFolder(fuzz::WorkFolder().Path());
    info->AddNewPlayer("Fuzz");
    info->SetQuest(false);
    info->DebugSetMinigame(false);
    info->SetLevel(22);
    return info;
}

Prepared& PrepareOnce()
{
    static Prepared prepared = [] {
        Prepared p;
        fuzz::OpenBookDevice();
        const testsupport::TempFolder& folder = fuzz::WorkFolder();
        FUZZ_CHECK(folder.Made());
        std::filesystem::current_path(folder.Path());
        WriteBookmarkPictures();
        std::filesystem::create_directories("Cards");
        std::ofstream("Cards/card.xml", std::ios::binary)
            << "<Card><Layers/><Stages><Stage/><Stage/></Stages></Card>";
        std::ofstream("Cards/finish.xml", std::ios::binary) << "<Finish/>";
        std::ofstream("fx.xml", std::ios::binary) << "<Effects version=\"2\"><Effect name=\"fx\"/></Effects>";
        EffectLibrary::Instance().Load("fx.xml", "Common");
        Xml::ParsePaddedText(p.element, std::string(kElement));
        return p;
    }();
    return prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Prepared& prepared = PrepareOnce();
    const char* text = reinterpret_cast<const char*>(data);
    // An empty input may come as a null pointer.
    const void* nul = size ? std::memchr(text, 0, size) : nullptr;
    const std::size_t listSize = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size;
    // Written over in place (see fuzz::WriteWorkFile).
    fuzz::WriteWorkFile("Cards/!List.xml", fuzz::Bytes(data, listSize));
    fuzz::WriteWorkFile("Cards/!EditorSettings.xml", nul ? fuzz::Bytes(data + listSize + 1, size - listSize - 1) : "");
    const std::unique_ptr<GameInfo> info = FreshGameInfo();
    {
        BookWidget book("BookWidget", prepared.element.RootElement());
        book.SetStateFields(2, 2);
        book.AcceptMessage(Message("InitCardsResources"));
        for (int i = 0; i < 3; ++i)
            book.Update(0.05f);
        info->SetGlobalBool("temp:DevMode", true);
        book.TurnToCard(static_cast<int>(size % 18), true);
        book.StepIconCursor();
        book.Update(0.05f);
        // Drawn once, a page in its turn when the input allows one, else at
        // rest: a frame costs more than the list's and the settings' reading,
        // which is the subject.
        book.Draw();
        info->SetGlobalBool("temp:DevMode", false);
    }
    // The turns' messages go with the input.
    Core::messageManager.ClearAll();
    return 0;
}
