// The two diagnostic layers of the field: the developer overlay over
// everything, and in the editor the heat map of the level log's values with
// the places where bonuses were taken and used.

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Input.h"
#include "app/SystemInfo.h"
#include "game/field/FieldReceiver.h"
#include "game/field/GameField.h"
#include "game/state/AchievementList.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// The overlay's rows are this far apart, unless the font is taller.
constexpr int kOverlayLineStep = 20;
// The right column ends here, as the application's counters above it do.
constexpr int kRightEdge = 790;

}  // namespace

int GameField::DeveloperCountersTop(int step)
{
    // The application's "draws" line stands a step above, under the top edge.
    return std::min(550, 600 - 2 * step);
}

IPoint GameField::ActiveTaskLinePlace()
{
    return IPoint(20, 440 + 2 * std::max(kOverlayLineStep, Render::GetFontHeight("arial")));
}

std::vector<GameField::OverlayText> GameField::DeveloperOverlayTexts(const IPoint& mouse)
{
    std::vector<OverlayText> texts;
    // Rows of 20 pixels, or of the font's height when it is taller, so that
    // no line is printed over the next. The left column runs up from 440; its
    // third row is the task queue's "Active task" line. The right column
    // starts 10 pixels below the application's counters (draws, fps, mem from
    // 550 + step down) and runs down.
    const int step = std::max(kOverlayLineStep, Render::GetFontHeight("arial"));
    auto left = [step](int n) { return 440 + n * step; };
    const int top = DeveloperCountersTop(step);
    auto right = [step, top](int n) { return top - 10 - (2 + n) * step; };
    // A right-column line that would run past the edge is moved left.
    auto rightX = [](const std::string& text) {
        return std::min(680, kRightEdge - Render::GetTextWidthInFont(text, "arial"));
    };
    const Square* hover = GetSquare(hoverCell.x, hoverCell.y);
    texts.push_back({IPoint(30, left(3)), "color = " + std::to_string(hover->chip)});
    texts.push_back({IPoint(30, left(4)), "wall = " + std::to_string(hover->earth)});
    texts.push_back({IPoint(30, left(1)), "col = " + std::to_string(hoverCell.x)});
    texts.push_back({IPoint(30, left(0)), "row = " + std::to_string(hoverCell.y)});
    texts.push_back({IPoint(20, 50), styleName});

    if (!receivers.empty() && receivers.front() && !editMode) {
        // The time stops with the level's end; a timer above its limit shows 0, not a negative time.
        if (!won && !lost) {
            const FieldReceiver& first = *receivers.front();
            shownLevelTime = std::max(0.0f, std::trunc(first.timeLimit - first.timer));
        }
        const int seconds = static_cast<int>(shownLevelTime);
        const std::string time = "Time: " + std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
        texts.push_back({IPoint(rightX(time), right(0)), time});
    }

    const std::vector<std::string> names = AchievementList::GetDisplayOrder();
    if (!names.empty()) {
        const int n = static_cast<int>(names.size());
        const int index = std::clamp(static_cast<int>(static_cast<float>(n) * static_cast<float>(mouse.x) / 801.0f), 0, n - 1);
        const int level = std::clamp(mouse.y / 150, 1, 3);
        const std::string preview = "SA(" + std::to_string(level) + "): " + names[static_cast<std::size_t>(index)];
        texts.push_back({IPoint(rightX(preview), right(1)), preview});
    }

    // When the whole line would run past the right edge, it is wrapped at
    // its blanks into rows above the memory line, clear of the columns.
    const Core::ResourceManagerImpl::OnDemandTextureStats stats = Core::resourceManager.GetOnDemandTextureStats();
    const std::string smart = "Smart Textures (total pcs / uploaded pcs / uploaded size): " +
                              std::to_string(stats.count) + " / " + std::to_string(stats.uploaded) + " / " +
                              std::to_string(stats.uploadedBytes / 1048576);
    if (300 + Render::GetTextWidthInFont(smart, "arial") <= kRightEdge) {
        texts.push_back({IPoint(300, 580), smart});
    } else {
        std::vector<std::string> rows(1);
        std::size_t from = 0;
        while (from < smart.size()) {
            std::size_t blank = smart.find(' ', from);
            const std::string word = smart.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
            from = blank == std::string::npos ? smart.size() : blank + 1;
            const std::string longer = rows.back().empty() ? word : rows.back() + " " + word;
            if (rows.back().empty() || 20 + Render::GetTextWidthInFont(longer, "arial") <= kRightEdge)
                rows.back() = longer;
            else
                rows.push_back(word);
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
            texts.push_back({IPoint(20, 100 + int(rows.size() - i) * step), rows[i]});
    }
    texts.push_back({IPoint(20, 100), Core::UsedMemoryText(Core::RecentWorkingSetBytes())});
    return texts;
}

void GameField::DrawDeveloperOverlay()
{
    const std::vector<OverlayText> texts = DeveloperOverlayTexts(Core::Input::GetMousePos());
    Render::BindFont("arial");
    for (const OverlayText& line : texts)
        Render::PrintText(static_cast<float>(line.at.x), static_cast<float>(line.at.y), line.text, 1.0f, 0);
}

float GameField::LargestLogValue() const
{
    float largest = 0;
    for (const Square& square : squares)
        largest = std::max(largest, square.logValue);
    return largest;
}

Color GameField::LogValueColour(float value, float largest)
{
    // With every value 0 there is nothing to compare: all show the smallest.
    const float f = largest > 0.0f ? value / largest : 0.0f;
    return math::LerpColor(Color(255, 0, 0, 128), Color(0, 255, 0, 128), f);
}

std::vector<GameField::OverlayText> GameField::BonusUsageTexts() const
{
    std::vector<OverlayText> texts;
    std::map<int, int> taken, used;
    for (const BonusLogEntry& entry : bonusLog) {
        const IPoint first(entry.col * 44 + 22, entry.row * 44 + 22);
        const IPoint second(entry.col2 * 44 + 22, entry.row2 * 44 + 22);
        int& count = entry.first ? taken[entry.bonus] : used[entry.bonus];
        const std::string text = (entry.first ? "taked: " : "used: ") + std::to_string(count);
        texts.push_back({first, text});
        if (entry.bonus == 2)
            texts.push_back({second, text});
        if (entry.first || entry.used)
            ++count;
    }
    return texts;
}

void GameField::DrawBonusUsage()
{
    const float largest = LargestLogValue();
    Render::BindFont("arial");
    const IRect range = GetDrawRange();
    ForEachInRange(range, [&](int x, int y) {
        const int col = x - 1, row = y - 1;
        if (!HasSquare(col, row))
            return;
        const float value = GetSquare(col, row)->logValue;
        Render::device->EnableTexturing(false);
        Render::PushColor(LogValueColour(value, largest));
        Render::DrawRect(SquareRect(col, row));
        Render::PopColor();
        Render::device->EnableTexturing(true);
        const long shown = std::lround(std::floor(value * 100.0f) / 100.0f);
        const IPoint centre(col * 44 + 22, row * 44 + 22);
        Render::PrintText(static_cast<float>(centre.x), static_cast<float>(centre.y), std::to_string(shown), 1.0f, 2,
                          true);
    });

    // Icons, then their running counts, record by record.
    std::size_t label = 0;
    const std::vector<OverlayText> texts = BonusUsageTexts();
    for (const BonusLogEntry& entry : bonusLog) {
        Render::Texture* icon = entry.bonus >= 0 && entry.bonus < 4 ? bonusSmall[entry.bonus] : nullptr;
        const int places = entry.bonus == 2 ? 2 : 1;
        if (label + places > texts.size())
            break;
        for (int place = 0; place < places && icon; ++place) {
            const IPoint at = texts[label + place].at;
            icon->Draw(IPoint(at.x - icon->GetRect().width / 2, at.y - icon->GetRect().height / 2));
        }
        for (int place = 0; place < places; ++place, ++label)
            Render::PrintText(static_cast<float>(texts[label].at.x), static_cast<float>(texts[label].at.y),
                              texts[label].text, 1.0f, 2, true);
    }
}
