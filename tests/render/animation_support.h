#pragma once
// Folders, log capture and frame data for the animation tests.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Log.h"
#include "sampledata/AnimationWriters.h"
#include "support/TempFolder.h"

namespace animtest {

using sampledata::Picture;
using sampledata::StreamFrameContent;
using sampledata::ZipMember;

// A temporary folder whose log file the test reads back.
class LoggedFolder {
public:
    LoggedFolder() { Log::Instance().Open(dir / "log.htm", true); }
    ~LoggedFolder() { Log::Instance().Close(); }

    std::string LogText() const
    {
        std::ifstream in(dir / "log.htm");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int LogCount(const std::string& text) const
    {
        const std::string log = LogText();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    std::string operator/(const std::string& name) const { return dir / name; }

    testsupport::TempFolder dir{"vantorel-anim-"};
};

// A w x h block of one colour; opaque unless the colour's alpha says otherwise.
inline Picture Solid(int w, int h, uint32_t argb)
{
    return Picture(w, h, argb);
}

// A parsed XML element kept alive with its text.
class XmlNode {
public:
    explicit XmlNode(const std::string& text) : text_(text.begin(), text.end())
    {
        text_.push_back('\0');
        document_.parse<0>(text_.data());
    }
    const rapidxml::xml_node<char>* get() const { return document_.first_node(); }

private:
    std::vector<char> text_;
    rapidxml::xml_document<char> document_;
};

inline void SaveText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace animtest
