/*
 * Draws a profiler's text report on screen, either as it comes or as a coloured table. The text
 * comes from one callback shared by every widget of this type and is fetched anew on each visible
 * Draw, so nothing is cached. Key messages cycle the mode, and TableRows turns the report into
 * rows without touching any widget state.
 */
#include "game/widgets/ShinyProfileWidget.h"

#include <algorithm>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

constexpr int kPKey = 80;
constexpr int kHitsColumn = 230;
constexpr int kSelfColumn = 280;
constexpr int kTotalColumn = 330;

// A local static is built on first use, so a source can be set before any widget exists.
ShinyProfileWidget::ReportSource& Source()
{
    static ShinyProfileWidget::ReportSource source;
    return source;
}

// The words of a line, runs of spaces between them.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    // Splitting at single spaces leaves empty pieces where the report pads its columns; dropping
    // them makes word positions reliable.
    for (std::string& word : SplitString(line, ' '))
        if (!word.empty())
            words.push_back(std::move(word));
    return words;
}

void PrintRow(int x, int y, const std::string& name, const std::string& hits, const std::string& self,
              const std::string& total)
{
    Render::PrintTextAtPoint(IPoint(x, y), name, 1.0f, 0, false, true);
    Render::PrintTextAtPoint(IPoint(x + kHitsColumn, y), hits, 1.0f, 1, false, true);
    Render::PrintTextAtPoint(IPoint(x + kSelfColumn, y), self, 1.0f, 1, false, true);
    Render::PrintTextAtPoint(IPoint(x + kTotalColumn, y), total, 1.0f, 1, false, true);
}

}  // namespace

ShinyProfileWidget::ShinyProfileWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), text_(ReadTextPlacement(xml))
{
}

void ShinyProfileWidget::SetReportSource(ReportSource source) { Source() = std::move(source); }

// Without a source the report is empty, not an error.
std::string ShinyProfileWidget::Report() { return Source() ? Source()() : std::string(); }

void ShinyProfileWidget::AcceptMessage(const Message& message)
{
    if (!message.is("KeyPress"))
        return;
    int key = 0;
    // The message carries the key code negated, so -80 matches. The press counts only with Control
    // held, and the third one returns to the first mode.
    if (ScanInt(message.getData(), key) && -key == kPKey && ::IsControlDown())
        mode_ = (mode_ + 1) % 3;
}

std::vector<ShinyProfileWidget::Row> ShinyProfileWidget::TableRows(const std::string& report)
{
    std::vector<Row> rows;
    const std::vector<std::string> lines = SplitString(report, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> words = Words(lines[i]);
        Row row;
        row.name = words.empty() ? std::string() : words[0];
        // A full line has exactly eight words, the last a percentage. "Draw 12 3.1 ms 25% 4.0 ms
        // 40%" gives hits 12, self 25% and total 40%. Other lines, such as one whose name contains
        // a space, keep their first word and get placeholder values, so no line is lost.
        if (words.size() == 8 && words[7].size() > 1 && words[7].back() == '%') {
            row.hits = words[1];
            row.self = words[4];
            row.total = words[7];
        } else {
            row.hits = "-1";
            row.self = "0%";
            row.total = "0%";
        }
        int self = 0;
        ScanInt(row.self, self);
        // White turns to red with the self share: 10 percent gives 0.4, and 25 percent or more is
        // fully red.
        const float t = std::clamp(4.0f * float(self) / 100.0f, 0.0f, 1.0f);
        row.color = math::LerpColor(Color(255, 255, 255), Color(255, 0, 0), t);
        rows.push_back(row);
    }
    return rows;
}

void ShinyProfileWidget::Draw()
{
    if (mode_ == HiddenMode)
        return;
    const std::string report = Report();
    Render::BindFont(text_.font);
    int x = text_.position.x;
    int y = text_.position.y;
    if (mode_ == RawMode) {
        if (report.empty())
            return;
        for (const std::string& line : SplitString(report, '\n')) {
            Render::PrintTextAtPoint(IPoint(x, y), line, 1.0f, 0, false, true);
            // y grows upward, so each further line is printed at a smaller y.
            y -= Render::GetCurrentFontHeight();
        }
        return;
    }
    Render::PushColor(Color(0, 255, 0));
    // The heading is printed even when the report is empty.
    PrintRow(x, y, "name", "hits", "self", "total");
    // The rule under the heading is a plain shape; texturing must be on again before the rows are
    // printed.
    Render::device->EnableTexturing(false);
    Render::DrawRect(IRect(x, y, kTotalColumn, 1));
    Render::device->EnableTexturing(true);
    Render::PopColor();
    y -= Render::GetFontHeight(text_.font);
    for (const Row& row : TableRows(report)) {
        Render::PushColor(row.color);
        PrintRow(x, y, row.name, row.hits, row.self, row.total);
        Render::PopColor();
        y -= Render::GetCurrentFontHeight();
    }
}
