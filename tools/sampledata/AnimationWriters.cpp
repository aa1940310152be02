/*
 * Turns frames held in memory into the two streamed forms, a zip archive with an index and a sheet
 * with its description. Both forms share the helpers that write the root element and a frame's
 * size attributes, so their descriptions agree on these. The functions that build the data touch
 * no files; saving is a separate step for the caller.
 */
#include "AnimationWriters.h"

#include <algorithm>
#include <cstdio>

#include "ZipWriter.h"

namespace sampledata {

namespace {

std::string FramesRoot(int count, int frameWidth, int frameHeight, float fpsFactor)
{
    // "%g" writes 1.0 as "1" where std::to_string would give "1.000000", and its six significant
    // digits fit easily in 32 characters. The element is left open, so the caller has to add the
    // closing tag.
    char factor[32];
    std::snprintf(factor, sizeof factor, "%g", double(fpsFactor));
    return "<Frames count=\"" + std::to_string(count) + "\" frameWidth=\"" + std::to_string(frameWidth) +
           "\" frameHeight=\"" + std::to_string(frameHeight) + "\" fpsFactor=\"" + factor + "\">\n";
}

std::string SizeAttributes(const StreamFrameContent& f)
{
    return " innerX=\"" + std::to_string(f.innerX) + "\" innerY=\"" + std::to_string(f.innerY) + "\" width=\"" +
           std::to_string(f.content.width) + "\" height=\"" + std::to_string(f.content.height) + "\"";
}

}  // namespace

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

bool SaveZip(const std::string& path, const std::vector<ZipMember>& members)
{
    std::vector<std::pair<std::string, std::string>> named;
    named.reserve(members.size());
    // Built from a pair of iterators, the string keeps zero bytes, which JPEG data contains.
    for (const ZipMember& m : members)
        named.emplace_back(m.name, std::string(m.bytes.begin(), m.bytes.end()));
    return WriteZip(path, named);
}

std::vector<ZipMember> AnimArchiveMembers(int frameWidth, int frameHeight, float fpsFactor,
                                          const std::vector<StreamFrameContent>& frames, int quality)
{
    std::string index = FramesRoot(int(frames.size()), frameWidth, frameHeight, fpsFactor);
    for (const StreamFrameContent& f : frames)
        index += "  <frame name=\"" + f.name + "\"" + SizeAttributes(f) + "/>\n";
    index += "</Frames>\n";
    std::vector<ZipMember> members{{"index.xml", TextBytes(index)}};
    for (const StreamFrameContent& f : frames) {
        // JPEG has no alpha channel, so a frame takes two members that share its name. The names
        // must differ between frames to keep the members apart.
        members.push_back({f.name + "c.jpg", EncodeJpeg(f.content, quality)});
        members.push_back({f.name + "a.jpg", EncodeJpeg(f.content, quality, true)});
    }
    return members;
}

Sheet MakeSheet(int frameWidth, int frameHeight, float fpsFactor, const std::vector<StreamFrameContent>& frames)
{
    int width = 0, height = 0;
    for (const StreamFrameContent& f : frames) {
        width += f.content.width;
        height = std::max(height, f.content.height);
    }
    Sheet sheet;
    // An empty list, or frames without content, still gives a valid 1 x 1 picture.
    sheet.picture = Picture(std::max(width, 1), std::max(height, 1));
    sheet.description = FramesRoot(int(frames.size()), frameWidth, frameHeight, fpsFactor);
    int x = 0;
    for (const StreamFrameContent& f : frames) {
        for (int y = 0; y < f.content.height; ++y)
            for (int cx = 0; cx < f.content.width; ++cx)
                sheet.picture.At(x + cx, y) = f.content.At(cx, y);
        sheet.description += "  <frame x=\"" + std::to_string(x) + "\" y=\"0\"" + SizeAttributes(f) + "/>\n";
        // Moves on only after the description has recorded the frame's own x. With contents 56
        // wide, frame 3 starts at 168.
        x += f.content.width;
    }
    sheet.description += "</Frames>\n";
    return sheet;
}

}  // namespace sampledata
