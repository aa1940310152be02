/*
 * Runs a puzzle in which parts joined in a ring by ropes are dragged until no rope crosses another
 * or the book. LoadSettings builds the board, Update moves the game through its states, and Draw
 * picks the layers for the current one. The usual path is 0 flying in, 2 in play, 3 a pause once
 * solved, 4 the closing animation, 1 flying out, 5 the book alone, then kIdle. One timer, t,
 * serves all states and has to restart at 0 with each change. Without a book, Update and Draw do
 * nothing.
 */
#include "game/quest/minigames/QuestBookMiniGame.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

QuestBookMiniGame::QuestBookMiniGame(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestBookMiniGame", kFile)
{
    // The pose drawn if the panel appears before the first Update has called SetPose.
    flyIn.currentAngle = 20.0f;
    flyIn.position = FPoint(595.0f, 190.0f);
    flyIn.currentZoom = 0.15f;
    flyIn.currentAlpha = 0.6f;
}

QuestBookMiniGame::~QuestBookMiniGame() = default;

// Can run again on the same object: the old board is dropped first, including the held part, which
// would otherwise live on outside nodes. A missing "BookGame" element still gives a book, a fix
// and a dot, each built from null.
void QuestBookMiniGame::LoadSettings(const TiXmlElement* root, const std::string& source)
{
    held.reset();
    dragging = hover = false;
    nodes.clear();
    ropes.clear();
    holes.clear();
    const TiXmlElement* game = Child(root, "BookGame");
    if (root && !game)
        Log::Instance().WriteError("QuestBookMiniGame", "no \"BookGame\" element in " + source);
    book = std::make_shared<QuestBook>(Child(game, "Book"));
    fix = std::make_shared<QuestBookFix>(Child(game, "Fix"));
    if (const TiXmlElement* list = Child(game, "Holes"))
        for (const TiXmlElement* e = list->FirstChildElement("Hole"); e; e = e->NextSiblingElement("Hole")) {
            auto hole = std::make_shared<QuestBookHole>();
            hole->position = IPoint(ChildCoordinate(e, "pos", "x"), ChildCoordinate(e, "pos", "y"));
            holes.push_back(std::move(hole));
        }
    if (const TiXmlElement* parts = Child(game, "Parts")) {
        // The count is held to 0..number of holes, so there is a hole for each part. With 5 holes,
        // 8 becomes 5 and -2 becomes 0; an absent count means 1.
        int count = Xml::ReadIntOr(parts, "count", 1);
        const int limit = int(holes.size());
        if (count > limit || count < 0) {
            const int cut = count < 0 ? 0 : limit;
            Log::Instance().Write("QuestBookMiniGame: \"count\" " + std::to_string(count) + " in " + source +
                                  " taken as " + std::to_string(cut) + " (" + std::to_string(limit) + " holes)");
            count = cut;
        }
        // All parts are built from this one element, which is null when the list has none.
        const TiXmlElement* part = parts->FirstChildElement("Part");
        for (int i = 0; i < count; ++i)
            nodes.push_back(std::make_shared<QuestBookPart>(part, holes));
    }
    const std::size_t n = nodes.size();
    const TiXmlElement* rope = Child(game, "Rope");
    // Ropes join neighbours, and the last one closes the ring: three nodes give 0-1, 1-2 and 2-0.
    // Each node is thus the first end of exactly one rope, which IsSolved relies on.
    for (std::size_t i = 0; i + 1 < n; ++i)
        ropes.push_back(std::make_shared<QuestBookRope>(rope, nodes[i], nodes[i + 1]));
    if (n > 0)
        ropes.push_back(std::make_shared<QuestBookRope>(rope, nodes[n - 1], nodes[0]));
    for (const auto& r : ropes)
        r->Update(0.0f);
    spark = std::make_shared<QuestBookDot>(Child(game, "Dot"), ropes);
    flyIn.Read(Child(Child(game, "Splines"), "flyspline"));
}

// Does a state's entry work and restarts the timer. The state is assigned last, so code that runs
// inside one of the sends still sees the old state, and a change it made there would be
// overwritten by k.
void QuestBookMiniGame::SetState(std::int32_t k)
{
    t = 0.0f;
    // Before its file is read the game has no board to open.
    if (!book) {
        state = kIdle;
        return;
    }
    switch (k) {
    case 0:
        book->SetState(2);
        fix->SetState(2);
        break;
    case 1:
        SendEndMiniGame();
        break;
    case 2:
        SendStartMiniGame();
        break;
    case 4:
        PlayMiniGameSound("MiniEnd");
        fix->SetState(0);
        book->SetState(0);
        // The parts have moved during play, so the dot starts over on a newly built path.
        spark->progress = 0.0f;
        spark->BuildPath();
        spark->sparkState = 0;
        break;
    case 5:
    case 6:
        DeliverFinishText(kFinishText);
        break;
    default:
        break;
    }
    state = k;
}

void QuestBookMiniGame::AcceptMessage(std::string text)
{
    if (text == "hide")
        SetState(state == kIdle ? 0 : 4);
    else if (text == "show")
        SetState(0);
    else if (text == "skip" && (state == 0 || state == 2))
        SetState(4);
}

// Marks each rope that crosses the book's quad or another rope. The inner loop skips neither the
// rope itself nor neighbours sharing a node, so SegmentsCross must not count identical segments or
// shared ends, or the puzzle could not be solved.
void QuestBookMiniGame::TestCrossings()
{
    for (const auto& rope : ropes) {
        rope->Update(0.0f);
        rope->crossed = false;
        const IPoint a = rope->first->position;
        const IPoint b = rope->second->position;
        if (SegmentCrossesQuad(a, b, book->r1, book->r2, book->r3, book->r4)) {
            rope->crossed = true;
            continue;
        }
        for (const auto& other : ropes)
            if (SegmentsCross(a, b, other->first->position, other->second->position)) {
                rope->crossed = true;
                break;
            }
    }
}

// Looking at first alone covers every node, because the ropes form a ring. One node in state 2 is
// enough to hold the solution back, even with no rope crossed. With no ropes the answer is true.
bool QuestBookMiniGame::IsSolved() const
{
    return std::none_of(ropes.begin(), ropes.end(),
                        [](const auto& rope) { return rope->crossed || rope->first->nodeState == 2; });
}

void QuestBookMiniGame::Update(float dt)
{
    if (!book)
        return;
    if (held)
        SetCursorLook(CursorLook::Pressed);
    else if (!hover)
        SetCursorLook(CursorLook::Normal);
    const auto updateNodes = [&] {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            (*it)->Update(dt);
    };
    switch (state) {
    case 0:
        t = std::min(1.0f, t + dt);
        flyIn.SetPose(t);
        TestCrossings();
        if (t >= 1.0f)
            SetState(2);
        break;
    case 2:
        spark->Update(dt);
        updateNodes();
        TestCrossings();
        if (IsSolved()) {
            // Set directly, as state 3 has no entry work. It lets the parts keep moving until dt
            // adds up to 1, and does not test the solution again.
            state = 3;
            t = 0.0f;
        }
        break;
    case 3:
        spark->Update(dt);
        updateNodes();
        TestCrossings();
        t += dt;
        if (t >= 1.0f)
            SetState(4);
        break;
    case 4:
        updateNodes();
        TestCrossings();
        // At 0.8 per unit of dt this state lasts 1 / 0.8 = 1.25; state 5, at 0.55, lasts about
        // 1.82.
        t = std::min(1.0f, t + 0.8f * dt);
        book->Update(dt);
        fix->Update(dt);
        spark->Update(dt);
        if (t >= 1.0f)
            SetState(1);
        break;
    case 1:
        t = std::min(1.0f, t + dt);
        // Plays the fly-in backwards: at t = 0.25 the pose is that of 0.75.
        flyIn.SetPose(1.0f - t);
        book->Update(dt);
        fix->Update(dt);
        spark->Update(dt);
        if (t >= 1.0f) {
            t = 0.0f;
            DeliverFinishText(kFinishText);
            state = 5;
        }
        break;
    case 5:
        t = std::min(1.0f, t + 0.55f * dt);
        book->Update(dt);
        if (t >= 1.0f) {
            t = 0.0f;
            DeliverFinishText(kFinishText);
            state = kIdle;
        }
        break;
    default:
        break;
    }
}

void QuestBookMiniGame::MouseMove(const IPoint& point)
{
    hover = false;
    if (state == 2)
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if ((*it)->HitTest(point)) {
                hover = true;
                break;
            }
    // While a part is held the pressed look stays, whatever lies under the mouse.
    if (!held)
        SetCursorLook(hover ? CursorLook::Hover : CursorLook::Normal);
}

bool QuestBookMiniGame::MouseDown(const IPoint& point)
{
    if (state != 2)
        return false;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if ((*it)->Press(point)) {
            held = *it;
            PlayMiniGameSound("NodeGet");
            dragging = true;
            SetCursorLook(CursorLook::Pressed);
            return true;
        }
    return false;
}

// The state is not checked, so a part picked up in play can still be dropped after the game has
// moved on.
void QuestBookMiniGame::MouseUp(const IPoint& point)
{
    if (!held)
        return;
    held->Drop(point);
    PlayMiniGameSound("NodeThrow");
    held.reset();
    dragging = false;
    SetCursorLook(CursorLook::Normal);
}

void QuestBookMiniGame::DrawRopes()
{
    for (const auto& rope : ropes)
        rope->Draw();
}

void QuestBookMiniGame::DrawParts()
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        (*it)->Draw();
    // Drawn a second time so that the held part lies over the others.
    if (held)
        held->Draw();
}

// The dot goes under the parts only in the closing animation, state 4. State 1 leaves the book out
// because Draw adds it afterwards.
void QuestBookMiniGame::DrawContent(bool withBook, bool sparkBeforeNodes, bool withSpark)
{
    if (descriptor)
        descriptor->Draw();
    if (withBook)
        book->Draw();
    fix->Draw();
    DrawRopes();
    if (withSpark && sparkBeforeNodes)
        spark->Draw();
    DrawParts();
    if (withSpark && !sparkBeforeNodes)
        spark->Draw();
}

void QuestBookMiniGame::Draw()
{
    if (!book)
        return;
    const bool flying = state == 0 || state == 1;
    if (flying) {
        Render::Texture* picture = descriptor ? descriptor->GetTexture() : nullptr;
        const float w = picture ? float(picture->GetRect().width) : 0.0f;
        const float h = picture ? float(picture->GetRect().height) : 0.0f;
        Render::device->PushMatrix();
        Render::PushAlpha(flyIn.currentAlpha);
        Render::device->Translate(math::Vector3(flyIn.position.x, flyIn.position.y, 0.0f));
        Render::device->ScaleUniform(flyIn.currentZoom);
        Render::device->Translate(math::Vector3(w * 0.5f, h * 0.5f, 0.0f));
        // The axis leans between y and z, so the panel also tips out of the screen plane, unlike
        // the flat turn in BeginPanel.
        Render::device->Rotate(math::Vector3(0.0f, 1.0f, 1.0f), flyIn.currentAngle);
        Render::device->Translate(math::Vector3(-w * 0.5f, -h * 0.5f, 0.0f));
    }
    switch (state) {
    case 0: DrawContent(true, false, false); break;
    case 2:
    case 3: DrawContent(true, false, true); break;
    case 4: DrawContent(true, true, true); break;
    case 1: DrawContent(false, false, true); break;
    case 5: book->Draw(); break;
    default: break;
    }
    if (flying) {
        Render::PopAlpha();
        Render::device->PopMatrix();
    }
    // Drawn after the pops, so the book stays in place at its normal size while the rest flies
    // away.
    if (state == 1)
        book->Draw();
}

bool QuestBookMiniGame::SaveState() { return SaveGameState(*this, state); }

// The saved number only tells whether the game was open. Any state but kIdle, say 4, starts again
// from the fly-in with t at 0, so an interrupted ending is not resumed. Without a board the game
// goes idle, yet the result is true because the record itself was read.
bool QuestBookMiniGame::LoadState()
{
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    state = loaded;
    if (state != kIdle) {
        if (!book) {
            state = kIdle;
            return true;
        }
        t = 0.0f;
        book->SetState(2);
        fix->SetState(2);
        state = 0;
    }
    return true;
}

}  // namespace Quest
