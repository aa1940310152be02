/*
 * Runs a book-sorting puzzle: the player swaps books until the compared slots hold the expected
 * values, then a win sequence plays and the game closes. The order of the books vector is what
 * gets judged; a swap exchanges two entries, and positions on the shelves go with them. Clicks
 * count in state 3 only, where MouseDown starts a swap and Update waits for both books to land
 * before it tests the board. The usual path through the states is 6, 0, 2, 3, 4, 1, 5 and back to
 * 6.
 */
#include "game/quest/minigames/QuestBooksMiniGame.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/minigames/QuestMirrorPart.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.14159265358979f;

int ChildInt(const TiXmlElement* element, const char* name, const char* attribute)
{
    const TiXmlElement* c = Child(element, name);
    return c ? Xml::ReadIntOr(c, attribute, 0) : 0;
}

void Centred(Render::Texture* texture, const FPoint& at)
{
    if (texture)
        DrawTextureCentered(*texture, true, at);
}

// Seven echoes of a flash: each lasts 1.2 s and starts (D - 1.2) / 7 after
// the one before; draw(alpha, scale) draws one.
template <class DrawEcho>
void DrawEchoes(float duration, float elapsed, float alphaFactor, bool clampAlpha, DrawEcho draw)
{
    if (elapsed == 0.0f)
        return;
    // A flash must last longer than a single echo, or nothing is drawn.
    const float span = duration - 1.2f;
    if (!(span > 0.0f))
        return;
    Render::device->SetBlendMode(2);
    for (int j = 0; j < 7; ++j) {
        // For a 1.6 s flash the starts lie 0.4 / 7, about 0.057 s, apart. The first echo not yet
        // begun ends the loop, as the later ones start later still; a finished one is only
        // skipped.
        const float g = span / 7.0f * float(j);
        const float m = (elapsed - g) / 1.2f;
        if (m < 0.0f)
            break;
        if (m >= 1.0f)
            continue;
        float alpha = std::sin(m * kPi);
        if (clampAlpha)
            alpha = ::ClampFloat01(alpha);
        // The echo swells in its first half and shrinks a little in its second: m = 0.25 gives s =
        // 1 and scale 2, m = 0.75 gives s = -1 and scale 0.9.
        const float s = std::sin(2.0f * m * kPi);
        draw(alpha * alphaFactor, 1.0f + s * (s > 0.0f ? 1.0f : 0.1f));
    }
    Render::device->SetBlendMode(0);
}
}  // namespace

QuestBooksElement::QuestBooksElement(const TiXmlElement* element)
    : position(ChildPoint(element, "pos")), texture(MiniGameTexture(ChildString(element, "texture", "id")))
{
}

bool QuestBooksElement::Update(float) { return false; }

void QuestBooksElement::Draw() { Centred(texture, FPoint(position)); }

bool QuestBooksElement::HitTest(const IPoint& point) const
{
    if (!texture)
        return false;
    const IRect rect = texture->GetRect();
    const FPoint local = FPoint(point - position) + FPoint(rect.width * 0.5f, rect.height * 0.5f);
    return texture->HitTestPoint(local.ToIPoint());
}

QuestBooksPart::QuestBooksPart(const TiXmlElement* element)
    : QuestBooksElement(element),
      symbol(MiniGameTexture(ChildString(element, "symbol", "id"))),
      side(MiniGameTexture(ChildString(element, "rakurs", "id"))),
      value(ChildInt(element, "n", "value"))
{
    flash.Reset(1.6f);
}

// A moving book cannot be hit, since its position is already the destination and not where it is
// drawn.
bool QuestBooksPart::HitTest(const IPoint& point) const { return !moving && QuestBooksElement::HitTest(point); }

// Returns true only in the frame in which a move ends, and UpdateBooks judges the book on that
// signal. fade runs towards 1 while selected and back towards 0 otherwise.
bool QuestBooksPart::Update(float dt)
{
    const float step = dt / selectDuration;
    fade = ::ClampFloat01(selected ? fade + step : fade - step);
    flash.Update(dt);
    if (!moving)
        return false;
    moveProgress += dt / moveDuration;
    // The selection ends before the move does, so the book begins to turn back to its front in
    // flight.
    if (moveProgress > 0.6f)
        selected = false;
    if (moveProgress > 1.0f) {
        moving = false;
        moveProgress = 0.0f;
        return true;
    }
    return false;
}

// position becomes the destination at once and only the drawing lags behind by moveOffset, so
// Reflow can work with final places. The offset must be taken before position is overwritten.
void QuestBooksPart::MoveTo(bool arcFlag, int x, int y)
{
    moveProgress = 0.0f;
    arc = arcFlag;
    moveOffset = position - IPoint(x, y);
    position = IPoint(x, y);
    moving = true;
}

IPoint QuestBooksPart::GlidePosition() const
{
    IPoint p = position;
    if (moving) {
        // Cosine easing, slow at both ends. On a move from (100,50) to (300,50) the offset is
        // (-200,0); at moveProgress 0.5 c is 0.5 and the book is drawn at (200,50).
        const float c = (1.0f - std::cos(kPi * moveProgress)) / 2.0f;
        p += LerpPointClamped(moveOffset, IPoint(0, 0), c);
    }
    return p;
}

// Draws around the origin, so callers translate first. Front and side view cross-fade along cosine
// and sine, both at about 0.71 when fade is 0.5. Each push here, colour or alpha, is matched by
// one PopColor.
void QuestBooksPart::DrawPicture()
{
    if (correct)
        Render::PushColor(Color(144, 160, 125));
    Render::PushAlpha(::ClampFloat01(std::cos(fade * kPi / 2.0f)));
    Centred(texture, FPoint());
    Centred(symbol, FPoint());
    Render::PopColor();
    Render::PushAlpha(::ClampFloat01(std::sin(fade * kPi / 2.0f)));
    Centred(side, FPoint());
    Render::PopColor();
    if (correct)
        Render::PopColor();
}

void QuestBooksPart::Draw()
{
    FPoint p(GlidePosition());
    float scale = 1.0f;
    if (moving) {
        const float c = (1.0f - std::cos(kPi * moveProgress)) / 2.0f;
        // l is 0 at both ends of the move and 1 halfway, so the swing and the growth begin and end
        // at nothing. The two values of arc bend the path to opposite sides, so swapped books pass
        // each other apart.
        const float l = std::sin(kPi * c);
        if (arc) {
            p.y -= 20.0f * l;
            scale = 1.0f + 0.3f * l;
        } else {
            p.y += 40.0f * l;
            scale = 1.0f + 0.4f * l;
        }
    }
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
    Render::device->ScaleUniform(scale);
    DrawPicture();
    Render::device->PopMatrix();
}

// Uses GlidePosition without the swing that Draw adds, so the shadow keeps to the straight line.
// The 5 px shift follows the scale and so comes out as 5.5 px.
void QuestBooksPart::DrawShadow()
{
    const IPoint p = GlidePosition();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(p.x), float(p.y), 0.0f));
    Render::device->Scale(1.1f, 1.05f, 1.0f);
    Render::device->Translate(math::Vector3(5.0f, 0.0f, 0.0f));
    Render::PushColor(Color(0, 0, 0, 50));
    DrawPicture();
    Render::PopColor();
    Render::device->PopMatrix();
}

void QuestBooksPart::DrawGlow()
{
    const float d = flash.duration;
    // Turns the flash's fraction back into seconds; in other states the 0 makes DrawEchoes draw
    // nothing.
    const float c = flash.state == 2 ? d * flash.GetValue() : 0.0f;
    if (!symbol)
        return;
    DrawEchoes(d, c, 1.0f, true, [&](float alpha, float scale) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(position.x), float(position.y), 0.0f));
        Render::device->ScaleUniform(scale);
        Render::PushAlpha(alpha);
        Centred(symbol, FPoint());
        Render::PopColor();
        Render::device->PopMatrix();
    });
}

// Progress below 0 is a wait and above 1 a finished flash. The picture scales about its centre,
// hence the half sizes.
void BooksPanelSymbol::Draw()
{
    if (!texture || progress < 0.0f || progress > 1.0f)
        return;
    const float w = float(rect.width), h = float(rect.height);
    DrawEchoes(duration, progress * duration, 0.8f, false, [&](float alpha, float scale) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(position.x) + w / 2.0f, float(position.y) + h / 2.0f, 0.0f));
        Render::device->ScaleUniform(scale);
        Render::PushAlpha(alpha);
        texture->DrawAtFloat(FPoint(-w / 2.0f, -h / 2.0f));
        Render::PopColor();
        Render::device->PopMatrix();
    });
}

QuestBooksPanelUp::QuestBooksPanelUp(const TiXmlElement* element)
    : QuestBooksElement(element), symbolsOrigin(ChildPoint(element, "pos_sumbols"))
{
    if (!element)
        return;
    for (const TiXmlElement* e = element->FirstChildElement("sumbol"); e; e = e->NextSiblingElement("sumbol")) {
        BooksPanelSymbol s;
        s.position = IPoint(Xml::ReadIntOr(e, "x", 0), Xml::ReadIntOr(e, "y", 0));
        s.texture = MiniGameTexture(Xml::ReadString(e, "textureID"));
        if (s.texture)
            s.rect = s.texture->GetAllocatedRect();
        // Kept even without a picture, so that later symbols keep their index.
        symbols.push_back(s);
    }
}

// Stores the wait as negative progress. Indices outside the list are ignored, and UpdateBooks and
// StartWinFlashes count on that.
void QuestBooksPanelUp::StartSymbol(int index, float delay)
{
    if (index >= 0 && index < int(symbols.size()))
        symbols[std::size_t(index)].progress = -delay;
}

bool QuestBooksPanelUp::Update(float dt)
{
    for (BooksPanelSymbol& s : symbols) {
        // Below 0 progress counts seconds; from 0 on it is a fraction of the duration. After a
        // delay of 0.3 the symbol waits 0.3 s, runs from 0 to 1 and then rests.
        if (s.progress < 0.0f)
            s.progress += dt;
        else if (s.progress <= 1.0f)
            s.progress += dt / s.duration;
    }
    return false;
}

void QuestBooksPanelUp::Draw()
{
    QuestBooksElement::Draw();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(symbolsOrigin.x), float(symbolsOrigin.y), 0.0f));
    for (BooksPanelSymbol& s : symbols)
        s.Draw();
    Render::device->PopMatrix();
}

QuestBooksMiniGame::QuestBooksMiniGame(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestBooksMiniGame", kFile)
{
    candleFlash.Reset(2.0f);
}

QuestBooksMiniGame::~QuestBooksMiniGame() = default;

// Shelves, panels and candle are created even when their elements are absent, so later code uses
// them without null checks. The books have to exist before LayoutBooks and the candle before its
// effect. SetState comes last, because the idle state uses that effect and flyIn.
void QuestBooksMiniGame::LoadSettings(const TiXmlElement* root, const std::string& source)
{
    first.reset();
    second.reset();
    books.clear();
    expected.clear();
    const TiXmlElement* game = Child(root, "Books");
    if (root && !game)
        Log::Instance().WriteError("QuestBooksMiniGame", "no \"Books\" element in " + source);
    const TiXmlElement* settings = Child(game, "Settings");
    shelfWidth = ChildInt(settings, "WidthPolka", "value");
    upperStart = ChildPoint(settings, "PosUpBook");
    lowerStart = ChildPoint(settings, "PosDownBook");
    if (const TiXmlElement* right = Child(settings, "Right"))
        for (const TiXmlElement* n = right->FirstChildElement("n"); n; n = n->NextSiblingElement("n"))
            expected.push_back(Xml::ReadIntOr(n, "value", 0));
    lowerShelf = std::make_shared<QuestBooksElement>(Child(game, "PolkaDown"));
    upperShelf = std::make_shared<QuestBooksElement>(Child(game, "PolkaUp"));
    candle = std::make_shared<QuestBooksElement>(Child(game, "Candle"));
    upperPanel = std::make_shared<QuestBooksPanelUp>(Child(game, "SymbolsOnPolka"));
    lowerPanel = std::make_shared<QuestBooksPanelUp>(Child(game, "SymbolsOnPolka2"));
    if (const TiXmlElement* parts = Child(game, "Parts"))
        for (const TiXmlElement* e = parts->FirstChildElement("Part"); e; e = e->NextSiblingElement("Part"))
            books.push_back(std::make_shared<QuestBooksPart>(e));
    flyIn.Read(Child(Child(game, "Splines"), "flyspline"));
    LayoutBooks();
    candleEffect = ParticleEffectWrapper("QuestFire_fire_candle_books", FPoint(candle->position));
    if (game && expected.size() > books.size())
        Log::Instance().Write("QuestBooksMiniGame: " + std::to_string(expected.size()) + " values in \"Right\" of " +
                              source + " for " + std::to_string(books.size()) +
                              " books; the slots without a book are not compared");
    // Slots past the end of expected do not count against it: with 2 values and 3 books the third
    // passes. If either list is empty the board is not called sorted.
    bool sorted = !books.empty() && !expected.empty();
    for (std::size_t i = 0; i < books.size() && sorted; ++i)
        sorted = !IsCorrectAt(i) ? i >= expected.size() : true;
    if (sorted)
        Log::Instance().Write("QuestBooksMiniGame: the books of " + source +
                              " already stand sorted; only \"hide\" or \"skip\" can end the game");
    SetState(kIdle);
}

// A slot past the end of either list is never correct, so a book without an expected value stays
// open to picking.
bool QuestBooksMiniGame::IsCorrectAt(std::size_t i) const
{
    return i < expected.size() && i < books.size() && books[i]->value == expected[i];
}

// x is the left edge of the next book, while position is a centre. The shelf's end is tested after
// placing, so the book that crosses it stays: with start 100 and width 500, a 30 px book at 590
// remains and the next one goes to the lower shelf. The random part of the gap is 0 or 1 px.
void QuestBooksMiniGame::LayoutBooks()
{
    int x = upperStart.x, y = upperStart.y;
    bool upper = true;
    for (const auto& book : books) {
        const IRect rect = book->texture ? book->texture->GetRect() : IRect();
        const IRect allocated = book->texture ? book->texture->GetAllocatedRect() : IRect();
        book->position = IPoint(x + rect.width / 2, y + rect.height / 2);
        book->upper = upper;
        x += allocated.width + 1 + int(2.0f * float(math::Rand()) / 32768.0f);
        if (x > upperStart.x + shelfWidth) {
            x = lowerStart.x;
            y = lowerStart.y;
            upper = false;
        }
    }
}

// Pushes overlapping books apart, outwards from slot j, first to the right and then to the left.
// Each book is the base for the next, so a push travels on; gaps are not closed.
void QuestBooksMiniGame::Reflow(int j)
{
    const int n = int(books.size());
    const auto width = [&](int i) {
        const Render::Texture* texture = books[std::size_t(i)]->texture;
        return texture ? texture->GetRect().width : 0;
    };
    for (int i = j; i + 1 < n; ++i) {
        QuestBooksPart& a = *books[std::size_t(i)];
        QuestBooksPart& b = *books[std::size_t(i + 1)];
        // A 40 px book at 100 and a 60 px neighbour give 100 + 20 + 30 = 150: a neighbour at 140
        // is moved, one at 160 is left. The test on y leaves the other shelf alone.
        const IPoint target(a.position.x + width(i) / 2 + width(i + 1) / 2, a.position.y);
        if (b.position.x < target.x && std::abs(b.position.y - a.position.y) < 10)
            b.position = target;
    }
    for (int i = std::min(j, n - 1); i >= 1; --i) {
        QuestBooksPart& a = *books[std::size_t(i)];
        QuestBooksPart& b = *books[std::size_t(i - 1)];
        const IPoint target(a.position.x - width(i) / 2 - width(i - 1) / 2, a.position.y);
        if (b.position.x > target.x && std::abs(b.position.y - a.position.y) < 10)
            b.position = target;
    }
}

// Refreshes the correct flags as it compares and stops at the first wrong book, leaving later
// flags as they were. It gives false while a pick is held, so Update clears the picks before
// calling it.
bool QuestBooksMiniGame::AllInPlace()
{
    if (first)
        return false;
    // Only the slots that hold a book and expect a value are compared.
    const std::size_t n = std::min(expected.size(), books.size());
    for (std::size_t i = 0; i < n; ++i) {
        books[i]->correct = books[i]->value == expected[i];
        if (!books[i]->correct)
            return false;
    }
    return true;
}

void QuestBooksMiniGame::StartWinFlashes()
{
    for (int i = 0; i < 15 && i < int(books.size()); ++i) {
        // The wave runs from slot 8 down to 0 and then from 9 up to 14: slot 8 waits 0.1 s, slots
        // 0 and 9 wait 0.9 s, slot 14 waits 1.4 s. The panel symbols get the same delays, lower
        // symbol j going with slot 9 + j.
        const float delay = i < 9 ? 0.1f + 0.1f * float(8 - i) : 0.9f + 0.1f * float(i - 9);
        books[std::size_t(i)]->flash.Start(delay, false);
    }
    for (int i = 0; i < 9; ++i)
        upperPanel->StartSymbol(i, 0.1f * float(9 - i));
    for (int j = 0; j < 6; ++j)
        lowerPanel->StartSymbol(j, 0.9f + 0.1f * float(j));
}

// t restarts at 0, as each timed state counts its own progress in it. state is written last, so
// during the calls made here it still holds the previous value.
void QuestBooksMiniGame::SetState(std::int32_t k)
{
    t = 0.0f;
    switch (k) {
    case 1:
        SendEndMiniGame();
        break;
    case 2:
        SendStartMiniGame();
        break;
    case 4:
        StartWinFlashes();
        shelfOffset = IPoint(0, 0);
        candleFlash.Start(2.0f, true);
        PlayMiniGameSound("ShelfDown");
        break;
    case 5:
        DeliverFinishText(kFinishText);
        break;
    case 6:
        candleEffect.Restart();
        flyIn.SetPose(0.0f);
        break;
    default:
        break;
    }
    state = k;
}

// Does nothing until the settings are loaded. "hide" opens an idle game but sends a running one
// into the win sequence, while "skip" goes straight to closing.
void QuestBooksMiniGame::AcceptMessage(std::string text)
{
    if (!upperPanel)
        return;
    if (text == "hide")
        SetState(state == kIdle ? 0 : 4);
    else if (text == "show")
        SetState(0);
    else if (text == "skip" && state != 5 && state != kIdle)
        SetState(1);
}

void QuestBooksMiniGame::UpdateBooks(float dt, bool judge)
{
    for (int i = int(books.size()) - 1; i >= 0; --i) {
        QuestBooksPart& book = *books[std::size_t(i)];
        // book.Update stands first in the test because it must run for each book, even when
        // nothing is judged.
        if (!book.Update(dt) || !judge || std::size_t(i) >= expected.size())
            continue;
        book.correct = book.value == expected[std::size_t(i)];
        if (book.correct) {
            book.flash.Start(0.0f, false);
            // Both panels are told, and an index that does not fit is ignored: slot 4 gives the
            // lower panel -5, slot 10 gives it 1.
            upperPanel->StartSymbol(i, 0.0f);
            lowerPanel->StartSymbol(i - 9, 0.0f);
        }
    }
}

void QuestBooksMiniGame::Update(float dt)
{
    if (!upperPanel)
        return;
    upperPanel->Update(dt);
    lowerPanel->Update(dt);
    const bool candleFalls = candleFlash.state == 2 && candleFlash.GetValue() != 0.0f;
    switch (state) {
    case 0:
        t = std::min(1.0f, t + dt / durations[1]);
        flyIn.SetPose(t);
        if (t >= 1.0f)
            SetState(2);
        break;
    case 2:
        t += dt / durations[2];
        if (t > 1.0f)
            SetState(3);
        break;
    case 3:
        UpdateBooks(dt, true);
        // The picks are released only when both moves have ended; until then MouseDown accepts no
        // further book.
        if (first && second && !first->moving && !second->moving) {
            first->selected = false;
            second->selected = false;
            first.reset();
            second.reset();
            if (AllInPlace())
                SetState(4);
        }
        break;
    case 4: {
        t = std::min(1.0f, t + dt / durations[3]);
        UpdateBooks(dt, false);
        candleFlash.Update(dt);
        if (candleFlash.state == 2 && candleFlash.GetValue() != 0.0f)
            candleEffect.Update(dt);
        // The sideways shake fades with u and, cut to whole pixels, is at most 1 px. The y offset
        // is -10 at t = 0.25, reaches -20 at t = 0.5 and stays there.
        const float u = std::max(0.0f, 1.0f - t);
        shelfOffset = IPoint(int(std::sin(100.0f * u) * 2.0f * u), int(-40.0f * std::min(t, 0.5f)));
        if (t >= 1.0f)
            SetState(1);
        break;
    }
    case 1:
        t = std::min(1.0f, t + dt / durations[1]);
        flyIn.SetPose(1.0f - t);
        candleEffect.Update(dt);
        if (candleFalls)
            candleEffect.Update(dt);
        if (t >= 1.0f)
            SetState(5);
        break;
    case 5:
        t = std::min(1.0f, t + dt / durations[4]);
        if (t >= 1.0f)
            SetState(kIdle);
        break;
    default:
        break;
    }
}

// Sets correct afresh on each book it looks at and passes over the correct ones, which locks a
// book once it stands in its right slot.
std::shared_ptr<QuestBooksPart> QuestBooksMiniGame::FindPick(const IPoint& point)
{
    for (int i = int(books.size()) - 1; i >= 0; --i) {
        const auto& book = books[std::size_t(i)];
        book->correct = IsCorrectAt(std::size_t(i));
        if (!book->correct && book->Press(point))
            return book;
    }
    return nullptr;
}

// The first click picks a book, a click on the same book lets it go, and a click on another starts
// the swap.
bool QuestBooksMiniGame::MouseDown(const IPoint& point)
{
    if (state != 3)
        return false;
    if (!first) {
        first = FindPick(point);
        if (!first)
            return false;
        PlayMiniGameSound("BookGet");
        first->selected = true;
        return true;
    }
    if (second)
        return false;
    std::shared_ptr<QuestBooksPart> hit = FindPick(point);
    if (!hit)
        return false;
    if (hit == first) {
        first->selected = false;
        first.reset();
        return true;
    }
    PlayMiniGameSound("BookSwap");
    second = hit;
    // Both places are read first, because MoveTo overwrites position at once.
    const IPoint pf = first->position, ps = second->position;
    const bool firstUpper = first->upper;
    first->MoveTo(true, ps.x, ps.y);
    first->upper = second->upper;
    second->selected = true;
    second->MoveTo(false, pf.x, pf.y);
    second->upper = firstUpper;
    const auto fi = std::find(books.begin(), books.end(), first);
    const auto si = std::find(books.begin(), books.end(), second);
    // A book's index is its slot, so the entries must change places too. si still names the same
    // slot, which now holds first. The centres were exchanged without regard to width, so Reflow
    // has to clear any overlaps.
    std::iter_swap(fi, si);
    Reflow(int(si - books.begin()));
    return true;
}

// Shadows get a pass of their own, so that none falls on a neighbour already drawn. Moving books
// are left to DrawMovingBooks, which paints them over both shelves.
void QuestBooksMiniGame::DrawShelfBooks(bool upperShelf)
{
    const auto pass = [&](auto draw) {
        for (auto it = books.rbegin(); it != books.rend(); ++it)
            if ((*it)->upper == upperShelf && !(*it)->moving)
                draw(**it);
    };
    pass([](QuestBooksPart& b) { b.DrawShadow(); });
    pass([](QuestBooksPart& b) { b.Draw(); });
    for (auto it = books.rbegin(); it != books.rend(); ++it)
        if ((*it)->upper == upperShelf)
            (*it)->DrawGlow();
}

void QuestBooksMiniGame::DrawMovingBooks()
{
    for (auto it = books.rbegin(); it != books.rend(); ++it)
        if ((*it)->moving)
            (*it)->DrawShadow();
    for (auto it = books.rbegin(); it != books.rend(); ++it)
        if ((*it)->moving)
            (*it)->Draw();
}

// Paints from back to front. offsetUpper shifts the upper shelf together with its books and panel;
// moving books are drawn outside that matrix and stay unshifted.
void QuestBooksMiniGame::DrawBoard(bool offsetUpper, bool candleBeforeMoving, bool candleAfterMoving)
{
    if (descriptor && descriptor->GetTexture())
        DrawTextureCentered(*descriptor->GetTexture(), true, descriptor->GetPosition());
    lowerShelf->Draw();
    lowerPanel->Draw();
    candle->Draw();
    DrawShelfBooks(false);
    if (offsetUpper) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(shelfOffset.x), float(shelfOffset.y), 0.0f));
    }
    DrawShelfBooks(true);
    upperShelf->Draw();
    upperPanel->Draw();
    if (offsetUpper)
        Render::device->PopMatrix();
    const bool candleShown = candleFlash.state == 2 && candleFlash.GetValue() != 0.0f;
    if (candleBeforeMoving && candleShown)
        candleEffect.Draw();
    DrawMovingBooks();
    if (candleAfterMoving && candleShown)
        candleEffect.Draw();
}

void QuestBooksMiniGame::Draw()
{
    if (!upperPanel)
        return;
    switch (state) {
    case 2:
    case 3: DrawBoard(false, false, false); break;
    case 4: DrawBoard(true, false, true); break;
    case 0:
    case 1: {
        const FPoint p = flyIn.position;
        Render::device->PushMatrix();
        Render::PushAlpha(flyIn.currentAlpha);
        Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
        Render::device->ScaleUniform(flyIn.currentZoom);
        Render::device->Rotate(math::Vector3(0.0f, 1.0f, 1.0f), flyIn.currentAngle);
        Render::device->Translate(math::Vector3(-p.x, -p.y, 0.0f));
        // The upper shelf keeps its offset in state 1, so it does not jump back while the game
        // closes.
        DrawBoard(state == 1, state == 1, false);
        Render::PopColor();
        Render::device->PopMatrix();
        break;
    }
    default: break;
    }
}

bool QuestBooksMiniGame::SaveState() { return SaveGameState(*this, state); }

bool QuestBooksMiniGame::LoadState()
{
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    state = loaded;
    // A game saved in a state other than idle starts again from its opening flight. Without loaded
    // settings it stays idle.
    if (state != kIdle) {
        state = kIdle;
        if (upperPanel)
            SetState(0);
    }
    return true;
}

}  // namespace Quest
