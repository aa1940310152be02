/*
 * Gives decoration tests a fixture that builds decorations from XML text, writes them back out and
 * offers a field and a black frame to draw on. Each test starts with fresh services, a zeroed id
 * counter and its own log in a temporary folder, which the log helpers read back from disk.
 * Element text goes through Parse, which keeps it alive for as long as the fixture, and then to
 * the decoration factory. Derived fixtures run the base SetUp before their own steps and the base
 * TearDown after them.
 */
#pragma once
// Decorations built from element texts over the test pictures: a solid
// picture, a cone opaque only in its left half (and its middle column), a tree, a bridge and its
// posts, on the headless device with the field's seam filled.

#include "game_widgets/kit_support.h"

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "game/decorations/DecorationInstall.h"
#include "game/decorations/Ryushka.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace decotest {

inline uint32_t LeftHalf(int x, int) { return x <= 10 ? 0xFFFF0000u : 0x00000000u; }

class DecorationTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("dt_red", 40, 20, stocktest::Red);
        AddPicture("dt_green", 16, 16, stocktest::Green);
        AddPicture("dt_blue", 200, 40, stocktest::Blue);
        AddPicture("dt_white", 40, 20, stocktest::Solid);
        AddPicture("dt_cone", 20, 20, LeftHalf);
        AddPicture("dt_tree", 120, 260, stocktest::Green);
        // Comes after the pictures are added; a derived fixture that adds more to the group
        // uploads it again.
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
        // Cleared before installing, since the other order would wipe out what InstallDecorations
        // fills in.
        FieldServices::Get() = FieldServices();
        InstallDecorations(FieldServices::Get());
        FieldViewRect = IRect(0, 0, 800, 600);
        // The counter is static and outlives a test, so without this the ids would depend on which
        // tests ran before.
        Ryushka::s_maxId = 0;
        ASSERT_TRUE(logs_.Made());
        Log::Instance().Open(logs_ / "log.htm", true);
    }
    void TearDown() override
    {
        // The field goes first, while the services and the kernel it was used with are still in
        // place.
        field_.reset();
        FieldServices::Get() = FieldServices();
        Core::kernel.Clear();
        Log::Instance().Close();
        KitTest::TearDown();
    }

    std::string LogText() const { return testsupport::ReadFile(logs_ / "log.htm"); }
    // Counts matches that don't overlap: "aa" occurs twice in "aaaa". The part must not be empty,
    // as the search moves on by its length.
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    // The first element of the text, kept parsed for the whole test.
    const rapidxml::xml_node<char>& Parse(const std::string& xml)
    {
        // The parser writes into this text and its nodes point into it, so both are kept. Each
        // string has its own heap object because a short one moved by a growing vector would
        // change address.
        texts_.push_back(std::make_unique<std::string>(xml));
        docs_.push_back(std::make_unique<rapidxml::xml_document<char>>());
        docs_.back()->parse<0>(texts_.back()->data());
        return *docs_.back()->first_node();
    }

    std::shared_ptr<Ryushka> Create(const std::string& xml) { return CreateRyushka(Parse(xml)); }

    template <class Kind>
    std::shared_ptr<Kind> Make(const std::string& xml)
    {
        std::shared_ptr<Ryushka> made = Create(xml);
        // A failed creation is recorded but the test goes on, and a decoration of another kind
        // comes back as null.
        EXPECT_TRUE(made) << xml;
        return std::dynamic_pointer_cast<Kind>(made);
    }

    // The decoration's element as the writer prints it.
    static std::string Saved(const Ryushka& decoration)
    {
        TiXmlElement list("Ryushki");
        decoration.Save(list);
        TiXmlPrinter printer;
        // Stream printing leaves out indents and line breaks, so the result compares as one line.
        printer.SetStreamPrinting();
        if (list.FirstChildElement())
            list.FirstChildElement()->Accept(&printer);
        return printer.Str();
    }

    // The attribute names of the written element, in order.
    static std::vector<std::string> SavedAttributes(const Ryushka& decoration)
    {
        TiXmlElement list("Ryushki");
        decoration.Save(list);
        std::vector<std::string> names;
        if (const TiXmlElement* e = list.FirstChildElement())
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
                names.push_back(a->Name());
        return names;
    }

    GameField& Field()
    {
        // Made on first use, after SetUp has installed the services; later calls return the same
        // field.
        if (!field_)
            field_ = std::make_unique<GameField>("GameField");
        return *field_;
    }

    void Blank()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kittest::kBlack);
        Render::device->EnableTexturing(true);
    }

    testsupport::TempFolder logs_{"vantorel-decoration-logs-"};
    std::unique_ptr<GameField> field_;
    std::vector<std::unique_ptr<std::string>> texts_;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> docs_;
};

}  // namespace decotest
