#pragma once
// A developer view of a profiler report, switched with Ctrl+P between hidden,
// the raw report and a table of name, hits, self and total.

#include <functional>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "game/widgets/TextPlacement.h"
#include "gui/Widget.h"

class ShinyProfileWidget : public GUI::Widget {
public:
    enum Mode { HiddenMode = 0, RawMode = 1, TableMode = 2 };

    // One table row's cells and colour.
    struct Row {
        std::string name;
        std::string hits;
        std::string self;
        std::string total;
        Color color;
    };

    ShinyProfileWidget(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void AcceptMessage(const Message& message) override;

    int GetMode() const { return mode_; }

    // Where the report text comes from; without a source the report is empty.
    using ReportSource = std::function<std::string()>;
    static void SetReportSource(ReportSource source);
    static std::string Report();
    // The table's rows of the report: every line after the first.
    static std::vector<Row> TableRows(const std::string& report);

private:
    int mode_ = HiddenMode;
    TextPlacement text_;
};
