/*
 * Plays the opening of a level on one clock that runs from 0 to 1. The constructor finds the
 * energy's way over the board, turns it into camera and path curves, and puts the field's scroll,
 * zoom and fade values at their start. Step then derives those values from the clock and the start
 * settings, and ends the intro once the zoom has arrived at 1. Done watches the same clock to
 * release the start sequence, queue the hints and call the scripts. In editor mode the animation
 * is skipped, but the ending is the same.
 */
#include "game/field/controllers/MoveFieldOnStart.h"

#include <algorithm>
#include <cmath>

#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/MathUtils.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSettings.h"
#include "game/field/FieldTaskQueue.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace {

// A fraction whose divisor is 0 counts as its step done once the clock is there.
float Fraction(float numerator, float divisor)
{
    if (divisor == 0)
        return numerator > 0 ? 1.0f : 0.0f;
    return ClampFloat01(numerator / divisor);
}

void OpenCurve(SplinePath<float>& curve, const std::vector<float>& keys)
{
    curve.Clear();
    for (float k : keys)
        curve.addKey(k);
    curve.CalculateGradient(false);
}

FPoint HalfScreen() { return FPoint(FieldViewRect.width / 2.0f, FieldViewRect.height / 2.0f); }

}  // namespace

const StartLevelSettings& MoveFieldOnStart::Settings() const { return field->settings.startSettings; }

bool MoveFieldOnStart::CurrentFaerieShown()
{
    const auto& current = FieldServices::Get().currentFaerie;
    FieldCurrentFaerie* faerie = current ? current() : nullptr;
    return faerie && faerie->IsShown();
}

// Walks greedily to the neighbour with the lowest distance and stops when none is strictly lower
// than the current cell. As the distance has to fall at every step, no cell comes twice; the limit
// is a second guard. Negative distances are passed over, and on a tie the earlier entry of kSteps
// wins. A source outside the used area gives an empty way, which the constructor has to handle.
std::vector<FPoint> MoveFieldOnStart::EnergyWay(const GameField& field)
{
    std::vector<FPoint> way;
    IPoint at = field.energySource;
    if (!field.IsInsideUsedArea(at))
        return way;
    static const int kSteps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    const std::size_t limit = static_cast<std::size_t>(GameField::kBoardSize) * GameField::kBoardSize;
    while (way.size() < limit) {
        way.push_back(FPoint(at.x * 44.0f + 22, at.y * 44.0f + 22));
        const float here = field.ReceiverDistanceAt(at.x, at.y);
        float best = 0;
        IPoint next = at;
        for (const auto& s : kSteps) {
            const IPoint n(at.x + s[0], at.y + s[1]);
            if (!field.IsInsideUsedArea(n))
                continue;
            const float d = field.ReceiverDistanceAt(n.x, n.y);
            if (d >= 0 && (next == at || d < best)) {
                best = d;
                next = n;
            }
        }
        if (next != at && !(best < here))
            next = at;
        if (next == at)
            break;
        at = next;
    }
    return way;
}

FPoint MoveFieldOnStart::Corrected(const FPoint& p) const
{
    // Keeps the middle of the view in place when it is magnified by m: with a half width of 400
    // and m = 0.5, x moves by 400 * (1 - 2) = -400. A zoom of 0 returns the point as it is, which
    // avoids the division.
    const float m = field->zoom;
    if (m == 1 || m == 0)
        return p;
    const FPoint h = HalfScreen();
    return FPoint(p.x + h.x * (1 - 1 / m), p.y + h.y * (1 - 1 / m));
}

FPoint MoveFieldOnStart::PathAt(float t) const { return Corrected(FPoint(pathX.getGlobalFrame(t), pathY.getGlobalFrame(t))); }

void MoveFieldOnStart::ShowMenu(bool visible)
{
    Layer* layer = Core::gui.IsLayerLoaded(field->GetLayerName()) ? Core::gui.getLayer(field->GetLayerName()) : nullptr;
    if (!layer)
        return;
    for (const char* name : {"Menu", "Menu_shadow"})
        if (GUI::Widget* w = layer->getWidget(name))
            w->setVisible(visible);
}

MoveFieldOnStart::MoveFieldOnStart(GameField* owner, bool stayFlag)
    : FieldControllerKind("MoveFieldOnStart", 0, owner), stay(stayFlag)
{
    if (!field)
        return;
    const StartLevelSettings& set = Settings();
    speed = set.time_scale;
    field->squaresAlpha = 0;
    field->startSequenceRunning = true;
    faerieShown = CurrentFaerieShown();
    const FPoint half = HalfScreen();

    // The way, smoothed over up to 8 centres each side, mirrored at its ends.
    const std::vector<FPoint> way = EnergyWay(*field);
    const int n = static_cast<int>(way.size());
    std::vector<float> sx, sy;
    // The window shrinks to n - 1 on a short way, so the mirrored indices stay inside it. The
    // mirroring goes through the end point: at i = 0 the term for j = -3 is 2 * way[0] - way[3],
    // which cancels way[3] in the mean. The smoothed points therefore still begin and end on the
    // way's own end cells.
    const int w = std::min(8, std::max(0, n - 1));
    for (int i = 0; i < n; ++i) {
        FPoint sum(0, 0);
        for (int j = i - w; j <= i + w; ++j) {
            FPoint c;
            if (j < 0)
                c = way[0] * 2 - way[static_cast<std::size_t>(std::min(n - 1, -j))];
            else if (j >= n)
                c = way[static_cast<std::size_t>(n - 1)] * 2 - way[static_cast<std::size_t>(std::max(0, 2 * (n - 1) - j))];
            else
                c = way[static_cast<std::size_t>(j)];
            sum += c;
        }
        sum = sum * (1.0f / static_cast<float>(2 * w + 1));
        sx.push_back(sum.x - half.x);
        sy.push_back(sum.y - half.y);
    }
    // With no way to follow, the current scroll becomes the single key, so the curves are not left
    // empty.
    if (sx.empty()) {
        sx.push_back(field->scroll.x);
        sy.push_back(field->scroll.y);
    }
    SplinePath<float> smoothX, smoothY;
    OpenCurve(smoothX, sx);
    OpenCurve(smoothY, sy);

    // Fitted samples, at least 100 pixels apart.
    std::vector<float> fx, fy;
    for (int k = 0; k <= 200; ++k) {
        const float t = static_cast<float>(k) / 200;
        float x = smoothX.getGlobalFrame(t), y = smoothY.getGlobalFrame(t);
        int mode = 0;
        field->AdjustCameraTarget(x, y, mode);
        // The empty test comes first because back() needs an element. Samples 0 and 200 are kept
        // at any distance, so the fitted curve has both its ends.
        const bool far = fx.empty() || std::hypot(x - fx.back(), y - fy.back()) > 100;
        if (k == 0 || k == 200 || far) {
            fx.push_back(x);
            fy.push_back(y);
        }
    }
    SplinePath<float> fitX, fitY, coarseX, coarseY;
    OpenCurve(fitX, fx);
    OpenCurve(fitY, fy);
    std::vector<float> cx, cy;
    for (int k = 0; k <= 5; ++k) {
        cx.push_back(smoothX.getGlobalFrame(k * 0.2f));
        cy.push_back(smoothY.getGlobalFrame(k * 0.2f));
    }
    OpenCurve(coarseX, cx);
    OpenCurve(coarseY, cy);

    std::vector<float> camX, camY;
    const bool fits = field->usedWidth <= FieldViewRect.width / 44 && field->usedHeight <= FieldViewRect.height / 44;
    for (int k = 0; k <= 10; ++k) {
        const float t = k * 0.1f;
        // A board that fits the view gets eleven equal keys at its centre, so its camera curve
        // stands still. Otherwise the curve starts on the fitted samples at t = 0 and passes over
        // linearly to the coarse ones at t = 1.
        if (fits) {
            camX.push_back((field->usedWidth + 2) * 44 / 2.0f - half.x);
            camY.push_back((field->usedHeight + 2) * 44 / 2.0f - half.y);
        } else {
            const float a = fitX.getGlobalFrame(t), b = fitY.getGlobalFrame(t);
            camX.push_back(a + (coarseX.getGlobalFrame(t) - a) * t);
            camY.push_back(b + (coarseY.getGlobalFrame(t) - b) * t);
        }
    }
    OpenCurve(cameraX, camX);
    OpenCurve(cameraY, camY);

    std::vector<float> px, py;
    for (const FPoint& c : way) {
        px.push_back(c.x - half.x);
        py.push_back(c.y - half.y);
    }
    if (px.empty()) {
        px.push_back(field->scroll.x);
        py.push_back(field->scroll.y);
    }
    OpenCurve(pathX, px);
    OpenCurve(pathY, py);

    GameInfo* info = GameField::Info();
    skip = info && info->GetMode() == "editor";
    if (!skip)
        ShowMenu(false);
    else
        time = set.start_text_start * 0.8f;

    field->zoomedScroll = PathAt(1);
    // A restored field, or one told to stay, keeps its scroll. The zoom then works about the
    // present centre, moved 150 pixels along x for stay.
    if (!field->restored && !stay) {
        field->scroll = FPoint(cameraX.getGlobalFrame(0), cameraY.getGlobalFrame(0));
        zoomCentre = field->scroll + half;
    } else {
        zoomCentre = field->scroll + half + FPoint(stay ? 150.0f : 0.0f, 0);
    }

    field->introRunning = true;
    field->mapFade = field->receiverSignFade = field->mapZoom = 1;
    field->zoom = skip ? 1 : set.min_magnifier;
    const float start = skip ? 1.0f : 0.0f;
    field->gameScreenAlpha = field->moveProgress = field->squaresAlpha = start;

    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    field->UsedBounds(c0, r0, c1, r1);
    const float mw = std::max(1, c1 - c0 + 1), mh = std::max(1, r1 - r0 + 1);
    // The largest scale at which the used area fits into 490 x 300 pixels: 10 x 10 cells give
    // min(49, 30) = 30 for mapCellSize.
    const float s = std::min(490 / (mw * 32), 300 / (mh * 32));
    mapCellSize = s * 32;
    // Smaller boards run through the start faster: 40 cells on the longer side give a factor of 1,
    // 10 cells give (4 - 1) / 3 + 1 = 2.
    clockFactor = (40 / std::max(mw, mh) - 1) / 3 + 1;
    slideTarget = PathAt(1);
}

void MoveFieldOnStart::Step(float dt)
{
    const StartLevelSettings& set = Settings();
    GameInfo* info = GameField::Info();
    if (info && info->IsDeveloperMode())
        speed = set.time_scale;
    time = ClampFloat01(time + speed * dt * clockFactor);
    field->hintIdleTime = 0;
    const FPoint half = HalfScreen();
    if (!skip) {
        // Counts down from 1 to 0: with map_static_time 0.1 and map_sliding_time 0.4 the fraction
        // before easing is 1 up to 0.1, 0.5 at 0.3 and 0 from 0.5 on. The slide thus runs from the
        // far end of the way back towards the source.
        const float k = math::ease(Fraction(set.map_static_time + set.map_sliding_time - time, set.map_sliding_time),
                                   0.2f, 0.2f);
        if (time > set.map_static_time && time <= set.map_static_time + set.map_sliding_time) {
            slideTarget = PathAt(k);
            field->zoomedScroll = slideTarget;
        }
        field->mapFade =
            math::ease(Fraction(set.map_fading_start + set.map_fading_time - time, set.map_fading_time), 0.2f, 0.2f);
        field->receiverSignFade = math::ease(
            Fraction(set.map_rcv_fading_start + set.map_rcv_fading_time - time, set.map_rcv_fading_time), 0.2f, 0.2f);
        if (time > set.map_zooming_start) {
            const float z = set.map_zooming_time == 0 ? 1.0f
                                                      : std::max(0.0f, (time - set.map_zooming_start) / set.map_zooming_time);
            const float mapScale = field->levelMap.scale != 0 ? field->levelMap.scale : 1.0f;
            // Z is the enlargement at which a map cell reaches the field's 44 pixels. With a map
            // cell of 22 and scale 1, Z is 2; halfway through (z = 0.5) mapZoom is 1 + 0.03125 * 1
            // = 1.03125 and zoom, before its limits, about 0.516. At z = 1 mapZoom arrives at Z
            // and zoom at 1 together.
            const float Z = 44 / mapCellSize / mapScale;
            // A map drawn larger than the field zooms out the same way.
            field->mapZoom = ClampFloat(1 + std::pow(z, 5.0f) * (Z - 1), std::min(1.0f, Z), std::max(1.0f, Z));
            field->zoom = ClampFloat(Z != 0 ? field->mapZoom / Z : 1.0f, set.min_magnifier, 1.0f);
            field->scroll = zoomCentre - half;
            field->zoomedScroll = Corrected(slideTarget);
            field->moveProgress = Z == 1 ? 1.0f : ClampFloat01((field->mapZoom - 1) / (Z - 1));
        }
        field->squaresAlpha = std::min(1.0f, field->squaresAlpha + set.squares_alpha_time_scale * dt);
        if (time > set.gamescreen_alpha_start)
            field->gameScreenAlpha = std::min(1.0f, field->gameScreenAlpha + set.gamescreen_alpha_speed * dt);
    }
    // The exact comparison works because the clamp above ends on 1.0f itself, and the skipping
    // case sets 1 in the constructor. While menuHeld is set, introRunning stays on and this block
    // is tried again at the next step.
    if (time > set.map_zooming_start && field->introRunning && field->zoom == 1) {
        bool cleared = false;
        if (!skip) {
            if (field->startPauseTimer > 0) {
                field->AcceptMessage(Message("Continue"));
                field->startPauseTimer = -1;
            }
            if (!field->menuHeld) {
                field->introRunning = false;
                cleared = true;
                ShowMenu(true);
            }
        } else {
            field->introRunning = false;
            cleared = true;
        }
        if (cleared) {
            if (field->taskQueue)
                field->taskQueue->AcceptMessage(Message("Start"));
            if (field->restored) {
                field->AcceptMessage(Message("Pause"));
                CallLuaFunction("PushRestoreConfirm");
            }
        }
    }
}

bool MoveFieldOnStart::Done()
{
    const StartLevelSettings& set = Settings();
    if (time >= set.map_lifetime - 0.02f) {
        field->startSequenceRunning = false;
        // This branch stays open on later calls, so hintsSent keeps it to one controller.
        // faerieShown is the state found by the constructor.
        if (!hintsSent && !faerieShown) {
            hintsSent = true;
            field->CreateController(FieldServices::Get().controllers.DelaySendMessage, std::string("GameLayer"),
                                    std::string("GameField"), Message("ShowHints"), 1.7f, field);
        }
    }
    if (time < set.map_lifetime)
        return false;
    time = 1;
    field->AcceptMessage(Message("ShowArrow"));
    field->squaresAlpha = 1;
    // A faerie that was up when the level began keeps the controller alive until it goes; one that
    // appears later does not.
    if (faerieShown && CurrentFaerieShown())
        return false;
    field->introRunning = false;
    GameInfo* info = GameField::Info();
    if (info && info->GetLevel() == 0 && !field->restored)
        CallLuaFunctionWithMessage("Match3Event", Message("OnGameStart"));
    return true;
}
