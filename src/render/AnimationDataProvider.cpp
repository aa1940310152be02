/*
 * Turns an XML frame list into frames placed on one shared canvas and gives derived providers the
 * canvas work. ReadFramesDescription parses and checks the text; TakeDescription then fixes canvas
 * size and frame positions, which ClearCanvas, PlaceOnCanvas and ContentPixel rely on, so it has
 * to run before them. Bad descriptions are thrown as errors, while Refuse leaves the provider in
 * place but without frames.
 */
#include "render/AnimationDataProvider.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"

namespace Render {
namespace Detail {

namespace {

using Node = rapidxml::xml_node<char>;

// Frame descriptions list thousands of frames at most; a larger count only
// reserves this many.
constexpr int kReserveLimit = 1 << 16;

int RequiredInt(const Node* node, const char* name, const char* element)
{
    if (!Xml::RapidHasAttr(node, name))
        throw std::runtime_error(std::string("\"") + element + "\" without \"" + name + "\"");
    return Xml::RapidReadInt(node, name);
}

// The fallback skips the sign check, so -1 can stand for "not given": an absent optional
// frameWidth yields -1, while a written "-5" throws.
int ReadSize(const Node* node, const char* name, const char* element, bool required, int fallback = 0)
{
    if (!required && !Xml::RapidHasAttr(node, name))
        return fallback;
    const int value = RequiredInt(node, name, element);
    if (value < 0)
        throw std::runtime_error(std::string("negative \"") + name + "\" in \"" + element + "\"");
    return value;
}

}  // namespace

FramesDescription ReadFramesDescription(std::vector<char>& text, FramesKind kind)
{
    // The parser runs up to a zero byte and writes into this buffer. Empty text becomes a lone
    // zero, which parses to no nodes and ends at the missing "Frames" error below.
    if (text.empty() || text.back() != '\0')
        text.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        document.parse<rapidxml::parse_default>(text.data());
    } catch (const rapidxml::parse_error& e) {
        throw std::runtime_error(std::string("XML parse error: ") + e.what());
    }
    const Node* root = document.first_node();
    if (!root || std::strcmp(root->name(), "Frames") != 0)
        throw std::runtime_error("no \"Frames\" element");

    const bool archive = kind == FramesKind::Archive;
    FramesDescription out;
    // Only a hint for the reservation: the frames kept are the "frame" elements found, whatever
    // the count says.
    const int count = ReadSize(root, "count", "Frames", archive);
    out.frameWidth = ReadSize(root, "frameWidth", "Frames", archive, -1);
    out.frameHeight = ReadSize(root, "frameHeight", "Frames", archive, -1);
    if (archive && !Xml::RapidHasAttr(root, "fpsFactor"))
        throw std::runtime_error("\"Frames\" without \"fpsFactor\"");
    out.fpsFactor = Xml::RapidReadFloatOr(root, "fpsFactor", 1.0f);
    out.frames.reserve(std::size_t(std::min(count, kReserveLimit)));

    for (const Node* f = root->first_node("frame"); f; f = f->next_sibling("frame")) {
        StreamFrame frame;
        if (archive) {
            if (!Xml::RapidHasAttr(f, "name"))
                throw std::runtime_error("\"frame\" without \"name\"");
            frame.name = Xml::RapidReadString(f, "name");
        } else {
            frame.sheetX = RequiredInt(f, "x", "frame");
            frame.sheetY = RequiredInt(f, "y", "frame");
            // The frame size may come with the frames until both are known.
            if (out.frameWidth < 0)
                out.frameWidth = ReadSize(f, "frameWidth", "frame", false, -1);
            if (out.frameHeight < 0)
                out.frameHeight = ReadSize(f, "frameHeight", "frame", false, -1);
            // The first frame must complete the size. With frameWidth 64 on the root and
            // frameHeight 48 on the first frame, both are known here, and sizes on later frames
            // are not read.
            if (out.frameWidth < 0 || out.frameHeight < 0)
                throw std::runtime_error("no frame size before a \"frame\"");
        }
        frame.innerX = archive ? RequiredInt(f, "innerX", "frame") : Xml::RapidReadIntOr(f, "innerX", 0);
        frame.innerY = archive ? RequiredInt(f, "innerY", "frame") : Xml::RapidReadIntOr(f, "innerY", 0);
        frame.width = ReadSize(f, "width", "frame", true);
        frame.height = ReadSize(f, "height", "frame", true);
        out.frames.push_back(std::move(frame));
    }
    // A sheet with neither frames nor a size still holds -1 here.
    out.frameWidth = std::max(out.frameWidth, 0);
    out.frameHeight = std::max(out.frameHeight, 0);
    return out;
}

AnimationDataProvider::AnimationDataProvider(std::string path) : path_(std::move(path)) {}

AnimationDataProvider::~AnimationDataProvider() = default;

void AnimationDataProvider::TakeDescription(FramesDescription description)
{
    std::vector<StreamFrame>& frames = description.frames;
    if (!frames.empty()) {
        // Distances in 64 bits: the attributes may be anything an int holds.
        int64_t minInnerX = INT64_MAX, maxInnerX = INT64_MIN, minBottom = INT64_MAX, maxBottom = INT64_MIN;
        int64_t maxWidth = 0, maxHeight = 0;
        for (const StreamFrame& f : frames) {
            // innerY counts from the top but the canvas from the bottom. In a frame 100 high,
            // content 40 high at innerY 10 has its bottom at 100 - 40 - 10 = 50.
            const int64_t bottom = int64_t(description.frameHeight) - f.height - f.innerY;
            minInnerX = std::min<int64_t>(minInnerX, f.innerX);
            maxInnerX = std::max<int64_t>(maxInnerX, f.innerX);
            minBottom = std::min(minBottom, bottom);
            maxBottom = std::max(maxBottom, bottom);
            maxWidth = std::max<int64_t>(maxWidth, f.width);
            maxHeight = std::max<int64_t>(maxHeight, f.height);
        }
        // An upper bound, since the widest and the rightmost frame may differ: width 100 at innerX
        // 0 and width 10 at innerX 50 give 150. Thus x + width never passes the span for any
        // frame.
        const int64_t spanX = maxWidth + maxInnerX - minInnerX;
        const int64_t spanY = maxHeight + maxBottom - minBottom;
        // Checked before any member is set, so a throw leaves the provider as it was. It also
        // keeps the positions below within an int.
        if (spanX > kMaxCanvasSide || spanY > kMaxCanvasSide)
            throw std::runtime_error("canvas of " + std::to_string(spanX) + " x " + std::to_string(spanY) +
                                     " is larger than " + std::to_string(kMaxCanvasSide) + " x " +
                                     std::to_string(kMaxCanvasSide));
        for (StreamFrame& f : frames) {
            f.x = int(f.innerX - minInnerX);
            f.y = int(int64_t(description.frameHeight) - f.height - f.innerY - minBottom);
        }
        canvasWidth_ = math::NextPowerOfTwo(int(spanX));
        canvasHeight_ = math::NextPowerOfTwo(int(spanY));
        canvasOffsetX_ = int(minInnerX);
        canvasOffsetY_ = int(minBottom);
    }
    frameWidth_ = description.frameWidth;
    frameHeight_ = description.frameHeight;
    fpsFactor_ = description.fpsFactor;
    frames_ = std::move(frames);
}

// The exchange lets only the first caller log, even when threads race. frames_ stays untouched;
// the flag alone hides it from GetFrameCount and HasFrame.
void AnimationDataProvider::Refuse(const std::string& file, const std::string& reason)
{
    if (!refused_.exchange(true))
        LogError("Streaming animation " + file + " refused: " + reason);
}

void AnimationDataProvider::ClearCanvas()
{
    // Zero bytes leave everything outside the frame's content fully transparent, and wipe the
    // previously composed frame.
    canvas_.assign(std::size_t(canvasWidth_) * std::size_t(canvasHeight_) * 4, 0);
}

// Has no bounds checks: the frame must come from TakeDescription and the canvas be sized by
// ClearCanvas. Both sides run bottom row first, so no flip is needed. On a canvas 256 wide, a
// frame at x 3, y 2 starts at byte 2 * 1024 + 12 = 2060.
void AnimationDataProvider::PlaceOnCanvas(const StreamFrame& frame, const unsigned char* rows, std::size_t stride)
{
    const std::size_t canvasStride = std::size_t(canvasWidth_) * 4;
    const std::size_t rowBytes = std::size_t(frame.width) * 4;
    for (int k = 0; k < frame.height; ++k)
        std::memcpy(canvas_.data() + std::size_t(frame.y + k) * canvasStride + std::size_t(frame.x) * 4,
                    rows + std::size_t(k) * stride, rowBytes);
}

void AnimationDataProvider::FreeCanvas()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(canvas_);
}

// cx and cy are written even when the result is false, so use them only after true. For content at
// x 3 and 10 wide, x 12 gives cx 9, inside, and x 13 gives 10, outside.
bool AnimationDataProvider::ContentPixel(const StreamFrame& frame, int x, int y, int& cx, int& cy)
{
    cx = x - frame.x;
    cy = y - frame.y;
    return cx >= 0 && cy >= 0 && cx < frame.width && cy < frame.height;
}

}  // namespace Detail
}  // namespace Render
