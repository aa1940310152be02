#pragma once
// Helpers of the faerie tests: XML texts parsed in place, skeletons built
// from file texts, and a morpher that records what the bones ask of it.

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "game/faerie/model/FaerieSkeleton.h"
#include "particles/MorphSeam.h"

namespace faerietest {

// A text parsed in place; the document lives as long as the object.
class RapidText {
public:
    explicit RapidText(const std::string& text) : buffer_(text.begin(), text.end())
    {
        buffer_.push_back('\0');
        try {
            document_.parse<0>(buffer_.data());
            parsed_ = true;
        } catch (const rapidxml::parse_error&) {
        }
    }
    // Null when the text does not parse.
    rapidxml::xml_node<>* Root() { return parsed_ ? document_.first_node() : nullptr; }

private:
    std::vector<char> buffer_;
    rapidxml::xml_document<> document_;
    bool parsed_ = false;
};

// The loading sequence over texts: file 0 with its draw order, then the
// param files that are not empty.
inline void LoadSkeleton(FaerieSkeleton& skeleton, const std::string& file0, const std::vector<std::string>& params = {})
{
    RapidText text(file0);
    skeleton.Load(text.Root(), "test0.xml");
    if (text.Root())
        if (auto* order = text.Root()->first_node("DrawOrder"))
            skeleton.LoadDrawOrder(order);
    for (std::size_t i = 0; i < params.size() && i < 3; ++i) {
        if (params[i].empty())
            continue;
        RapidText param(params[i]);
        if (!param.Root())
            continue;
        skeleton.LoadParam(param.Root(), int(i) + 1);
        if (auto* order = param.Root()->first_node("DrawOrder"))
            skeleton.LoadDrawOrder(order);
    }
}

class RecordingMorpher : public MorpherInterface {
public:
    void SetProgress(float p) override { progress.push_back(p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p)); }
    void Update(float) override {}
    void Draw() override { ++draws; }

    std::vector<float> progress;
    int draws = 0;
};

// Installs a lookup that finds the named morphers; puts the previous one back.
class MorphLookup {
public:
    explicit MorphLookup(std::vector<std::pair<std::string, std::shared_ptr<RecordingMorpher>>> morphers)
        : morphers_(std::move(morphers))
    {
        previous_ = SetMorphMapLookup([this](const std::string& name) -> std::shared_ptr<MorpherInterface> {
            for (auto& [n, m] : morphers_)
                if (n == name)
                    return m;
            return nullptr;
        });
    }
    ~MorphLookup() { SetMorphMapLookup(previous_); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<RecordingMorpher>>> morphers_;
    MorphMapLookup previous_;
};

}  // namespace faerietest
