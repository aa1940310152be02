#pragma once
// The menu item tests: the widget kit's headless device and working folder,
// item list files written by the test, small effects (bursts that end by
// themselves and a spark that never does), and pictures with opaque and
// transparent parts.

#include "game_widgets/kit_support.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/frontend/MenuItemList.h"
#include "game/state/GameInfo.h"
#include "particles/EffectLibrary.h"

namespace menutest {

// A burst that ends by itself after about `life` seconds, or an endless spark.
inline std::string EffectXml(const std::string& name, bool endless, float life = 0.3f)
{
    std::string e = "<Effect name=\"" + name + "\"><ParticleSystem name=\"p\" texture=\"dot.png\" numOfParticles=\"8\"";
    e += " lifeInitial=\"" + std::to_string(life) + "\" lifeVariation=\"0\" emitterType=\"point\"";
    e += endless ? " startTime=\"0\"" : " startTime=\"0.05\" needStartDeadCounter=\"true\" deadCountTime=\"0.05\"";
    e += "><Param name=\"alpha\"><Key time=\"0\" valueLower=\"255\" valueUpper=\"255\"/></Param></ParticleSystem></Effect>";
    return e;
}

// Opaque in the left half, clear in the right half.
inline uint32_t LeftHalf(int x, int) { return x < 16 ? 0xFFFFFFFFu : 0x00000000u; }
// Opaque in a horizontal bar 12 rows high through the middle of a 64 x 64 picture.
inline uint32_t Bar(int, int y) { return y >= 26 && y < 38 ? 0xFFFFFFFFu : 0x00000000u; }

// An item that notes every call it gets; a press inside its 10 x 10 square
// at its position is taken.
class ProbeItem : public Menu::Item {
public:
    explicit ProbeItem(std::vector<std::string>& calls, int z) : calls_(calls) { z_ = z; }
    void Update(float) override { Note("update"); }
    void Draw() override { Note("draw"); }
    bool MouseDown(const IPoint& p) override
    {
        Note("down");
        return p.x >= position_.x && p.x < position_.x + 10 && p.y >= position_.y && p.y < position_.y + 10;
    }
    void MouseUp(const IPoint&) override { Note("up"); }
    void MouseMove(const IPoint&) override { Note("move"); }

private:
    void Note(const char* what) { calls_.push_back(id_ + " " + what); }
    std::vector<std::string>& calls_;
};

class MenuTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        math::SeedRand(1);
        EffectLibrary::Instance().Clear();
        std::ofstream out("menu_effects.xml", std::ios::binary);
        out << "<Effects version=\"2\">" << EffectXml("Burst", false, 0.3f) << EffectXml("Flash", false, 0.2f)
            << EffectXml("Spark", true) << "</Effects>";
        out.close();
        ASSERT_TRUE(EffectLibrary::Instance().Load("menu_effects.xml", "Common"));
    }
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        KitTest::TearDown();
    }

    // The list file "<Items>" + body + "</Items>", loaded into the list.
    void LoadList(Menu::ItemList& list, const std::string& body, const std::string& name = "items.xml")
    {
        Core::resourceManager.UploadGroup("stock");
        std::ofstream(name, std::ios::binary) << "<Items>" << body << "</Items>";
        list.LoadFromFile(name);
    }

    // The one item of a list made of the element.
    template <class T>
    T& LoadOne(const std::string& element)
    {
        LoadList(list_, element);
        EXPECT_EQ(list_.Items().size(), 1u) << element;
        T* item = list_.Items().empty() ? nullptr : dynamic_cast<T*>(list_.Items().front().get());
        if (!item)
            throw std::runtime_error("no item of the kind: " + element);
        return *item;
    }

    void Clear(uint32_t colour = 0xFF000000u)
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, colour);
        Render::device->EnableTexturing(true);
    }

    Menu::ItemList list_;
};

}  // namespace menutest
