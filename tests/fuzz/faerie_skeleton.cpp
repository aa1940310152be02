// The faerie skeleton's files 0 to 3 with their cloths and mimics, then an
// animation element read plain and mirrored and played on the skeleton. The
// input holds the five texts one after another, each ended by a line "@@".
// Whatever they hold, every link of the skeleton points into its own bones
// and cloths, and playing, pinning and the mimics stay inside them.

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "fuzz/FuzzSupport.h"
#include "game/faerie/model/FaerieAnimation.h"
#include "game/faerie/model/FaerieSkeleton.h"

namespace {

// Always returns five pieces: the first four separators split, and whatever follows stays whole in
// the last. "a\n@@\nb" gives "a", "b" and three empty strings, so a short input still fills every
// slot.
std::vector<std::string> Pieces(const std::string& input)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() < 4) {
        const std::size_t end = input.find("\n@@\n", start);
        if (end == std::string::npos)
            break;
        pieces.push_back(input.substr(start, end - start));
        // Steps over the four characters of the separator. Its leading newline is part of the
        // match, so an empty piece needs a blank line before its "@@".
        start = end + 4;
    }
    pieces.push_back(input.substr(start));
    pieces.resize(5);
    return pieces;
}

// Tests the address against the bone array alone, without reading through the pointer, so a
// dangling link can be tested too. Null does not pass; callers let it through first where a link
// may be absent.
bool Owns(const FaerieSkeleton& s, const FaerieBone* b)
{
    return b >= s.bones.data() && b < s.bones.data() + s.bones.size();
}

void CheckLinks(const FaerieSkeleton& s)
{
    FUZZ_CHECK(s.root == nullptr || Owns(s, s.root));
    FUZZ_CHECK(s.head == nullptr || Owns(s, s.head));
    for (const FaerieBone& b : s.bones) {
        FUZZ_CHECK(b.parent == nullptr || Owns(s, b.parent));
        // A chain that visits no bone twice cannot be longer than the bone list.
        FUZZ_CHECK(b.ancestors.size() <= s.bones.size());
        for (const FaerieBone* a : b.ancestors)
            FUZZ_CHECK(Owns(s, a));
        for (const FaerieAnchor& anchor : b.anchors) {
            FUZZ_CHECK(anchor.cloth != nullptr);
            FUZZ_CHECK(anchor.nodeIndex >= 0 && anchor.nodeIndex < int(anchor.cloth->Nodes().size()));
        }
    }
    for (const auto& list : s.drawLists)
        for (const FaerieDrawItem& item : list)
            FUZZ_CHECK(item.kind == FaerieDrawItem::BoneItem ? Owns(s, item.bone) : item.cloth != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> pieces = Pieces(fuzz::Bytes(data, size));
    for (int n = 0; n < 4; ++n)
        fuzz::WriteWorkFile("skeleton" + std::to_string(n) + ".xml", pieces[std::size_t(n)]);
    FaerieSkeleton skeleton;
    skeleton.LoadFiles("skeleton");
    CheckLinks(skeleton);
    // The copy's links must point into its own bones; pointers copied as they are would still lead
    // into the first skeleton and fail here.
    const FaerieSkeleton copy(skeleton);
    CheckLinks(copy);

    std::vector<char> text(pieces[4].begin(), pieces[4].end());
    // The parser needs a terminated, writable buffer. Its nodes keep pointing into it, so the text
    // is declared before the document and outlives it.
    text.push_back('\0');
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return 0;
    }
    const rapidxml::xml_node<>* element = document.first_node();
    if (!element)
        return 0;
    // Both passes play on the same skeleton, hence the pose reset at the end of each.
    for (bool mirrored : {false, true}) {
        FaerieAnimation animation;
        FaerieAnimation::Load(element, animation, mirrored);
        if (const rapidxml::xml_node<>* spline = element->first_node("spline"))
            FaerieAnimation::LoadSplinePoints(animation, spline);
        skeleton.SetAnimation(animation);
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 1.5f}) {
            skeleton.Update(t);
            skeleton.UpdateCloth();
            skeleton.UpdateMimics(0.0f, 0.0f, t, 0.1f);
        }
        // Without keys, front and back would be undefined; with one key, the transition runs from
        // a pose to itself.
        if (!animation.keys.empty()) {
            skeleton.ApplyPose(animation.keys.front().pose);
            skeleton.SetTransition(animation.keys.front().pose, animation.keys.back().pose);
            skeleton.UpdateTransition(0.5f);
        }
        skeleton.ResetPose();
    }
    CheckLinks(skeleton);
    return 0;
}
