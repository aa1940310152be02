#pragma once
// What the widget-kit tests share: the stock-widget fixture (headless device,
// test fonts, pictures as textures, recorded messages, samples and cursor)
// with the kit's widget types registered and a text table of the test's own.

#include <fstream>
#include <string>

#include "game/widgets/WidgetKitOffers.h"
#include "gui/stock_support.h"

namespace kittest {

// Screen pixels are read back as ARGB.
constexpr uint32_t kBlack = 0xFF000000u;

class KitTest : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
    }

    // A table of (id, text) rows, each in the style given.
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& style = "")
    {
        std::string table = "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell>"
                            "<Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>";
        for (const auto& row : rows) {
            const std::string styleCell = style.empty() ? "<Cell/>" : "<Cell><Data>" + style + "</Data></Cell>";
            table += "<Row><Cell><Data>" + row.first + "</Data></Cell>" + styleCell + "<Cell/><Cell/><Cell><Data>" +
                     row.second + "</Data></Cell></Row>";
        }
        table += "</Table></Worksheet></Workbook>";
        std::ofstream(dir_ / "kit-texts.xml", std::ios::binary) << table;
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(dir_ / "kit-texts.xml"));
    }

    static void ExpectColor(uint32_t pixel, int r, int g, int b, int tolerance = 3)
    {
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, tolerance) << std::hex << pixel;
        EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, tolerance) << std::hex << pixel;
        EXPECT_NEAR(int(pixel & 0xFF), b, tolerance) << std::hex << pixel;
    }
};

}  // namespace kittest
