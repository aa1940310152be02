// A card's riddle text and a title-and-text page built from the input's
// bytes (the first line the title, the rest the text, invalid UTF-8 and all),
// then moved through every level, typed, touched, updated and drawn.

#include "foundation/FPoint.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/BookFuzzing.h"
#include "game/book/CardText.h"
#include "game/book/PseudocardText.h"
#include "particles/effects/EffectObserver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A window of a few pixels: every draw still goes through the
    // rasteriser, which then shades next to no fragments; the pixels are
    // not what is checked here.
    fuzz::OpenBookDevice(8, 6);
    const std::string input = fuzz::Bytes(data, size);
    const std::size_t newline = input.find('\n');
    const std::string title = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    const int kind = size > 0 ? data[0] % 4 : CardText::kNoGame;

    CardText card(text, title, kind);
    FUZZ_CHECK(card.GetLetters().size() <= text.size());
    for (const auto& letter : card.GetLetters())
        FUZZ_CHECK(!letter->letter.empty());
    for (int level = 0; level < CardText::kLevels; ++level) {
        FUZZ_CHECK(card.GetArrangement(level).size() == text.size());
        card.SetLevel(level);
        card.MouseMove(IPoint(level * 20, 5));
        for (float dt : {0.0f, 0.7f, 1.5f, 3.0f})
            card.Update(dt);
        // Drawn at the first level, and below once the word list is at rest:
        // drawing every letter is most of a run's time, and the text's reading
        // is the subject. Two draws, so that the title's second takes the
        // glyphs it kept.
        if (level == 0)
            card.Draw(IPoint(100, 100));
    }
    card.PutWordListAtRest();
    card.SetLevelNow(6);
    card.Draw(IPoint(0, 0));

    PseudocardText page(text, title);
    page.Start(0.2f);
    for (int i = 0; i < 12; ++i) {
        Core::effectObserver.Update(0.25f);
        page.Update(0.25f);
        // Drawn while the title types and once the text types, where the
        // typed letter is sought. Drawn at rest it reached nothing these two
        // and the card's draws do not.
        if (i == 0 || i == 6)
            page.Draw(IPoint(10, 10));
    }
    page.FinishAll();
    FUZZ_CHECK(page.IsTextAtRest() && page.IsTitleAtRest());
    Core::effectObserver.Update(0.0f);
    return 0;
}
