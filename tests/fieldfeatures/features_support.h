#pragma once
// A bare field with the real receivers, bomb fields and controllers
// installed, in a working folder of the test's own with an effect file of
// small bursts and endless sparks.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "field/play_support.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldState.h"
#include "game/field/controllers/FieldControllerInstall.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"
#include "game/field/features/ReceiverAndBombInstall.h"
#include "particles/EffectLibrary.h"

namespace featuretest {

// One effect: a burst that ends by itself after about `life` seconds, or
// (endless) a spark that never stops.
inline std::string EffectXml(const std::string& name, bool endless, float life = 0.3f)
{
    std::string e = "<Effect name=\"" + name + "\"><ParticleSystem name=\"p\" texture=\"dot.png\" numOfParticles=\"8\"";
    e += " lifeInitial=\"" + std::to_string(life) + "\" lifeVariation=\"0\" emitterType=\"point\"";
    e += endless ? " startTime=\"0\"" : " startTime=\"0.05\" needStartDeadCounter=\"true\" deadCountTime=\"0.05\"";
    e += "><Param name=\"alpha\"><Key time=\"0\" valueLower=\"255\" valueUpper=\"255\"/></Param></ParticleSystem></Effect>";
    return e;
}

inline void WriteEffectFile(const std::string& path, const std::vector<std::string>& effects)
{
    std::ofstream out(path, std::ios::binary);
    out << "<Effects version=\"2\">";
    for (const std::string& e : effects)
        out << e;
    out << "</Effects>";
}

// A parsed copy of an XML text (rapidxml parses in place).
class ParsedXml {
public:
    explicit ParsedXml(const std::string& text) : buffer_(text.begin(), text.end())
    {
        buffer_.push_back('\0');
        doc_.parse<0>(buffer_.data());
    }
    const rapidxml::xml_node<char>& Root() const { return *doc_.first_node(); }

private:
    std::vector<char> buffer_;
    rapidxml::xml_document<char> doc_;
};

class FeatureTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        EffectLibrary::Instance().Clear();
        FieldServices& services = FieldServices::Get();
        InstallFieldControllers(services);
        InstallReceiversAndBombs(services);
        FieldSounds::SetListener([this](const std::string& name, float) { samples.push_back(name); });
        // The collections come with the field: make it again with them.
        field = std::make_unique<GameField>("GameField");
        field->energyFlowRate = 1;
        auto queue = std::make_unique<playtest::RecordingQueue>();
        tasks = queue.get();
        field->taskQueue = std::move(queue);
    }
    void TearDown() override
    {
        FieldSounds::SetListener(nullptr);
        PlayTest::TearDown();
        EffectLibrary::Instance().Clear();
    }

    BombFields& Bombs() { return static_cast<BombFields&>(*field->features[GameField::kBombFields]); }

    int Count(const std::string& text, const std::string& part) const
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
    int LogCount(const std::string& part) const { return Count(LogText(), part); }
    int Played(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : samples)
            n += s == name;
        return n;
    }

    std::vector<std::string> samples;
};

}  // namespace featuretest
