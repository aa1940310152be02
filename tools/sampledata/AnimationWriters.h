#pragma once
// Writers of the animation data the engine reads: zip archives (minizip's
// writer), the ".anim" archive of a streamed animation, and the "Frames"
// descriptions of streamed and sheet animations.

#include <string>
#include <vector>

#include "PictureWriters.h"

namespace sampledata {

struct ZipMember {
    std::string name;
    Bytes bytes;
};

// Written under a temporary name renamed over the target. False when it fails.
bool SaveZip(const std::string& path, const std::vector<ZipMember>& members);

// One frame of a streamed animation: its trimmed content and where that lies
// inside the untrimmed frame (from its top-left corner).
struct StreamFrameContent {
    std::string name;
    int innerX = 0;
    int innerY = 0;
    Picture content;
};

// "index.xml" and each frame's name + "c.jpg" (colour) and name + "a.jpg"
// (alpha as grey), in this order.
std::vector<ZipMember> AnimArchiveMembers(int frameWidth, int frameHeight, float fpsFactor,
                                          const std::vector<StreamFrameContent>& frames, int quality = 92);

// A sheet: frames laid side by side in one picture, and its "Frames"
// description (content place x, y in the picture; untrimmed frame size on the
// root).
struct Sheet {
    Picture picture;
    std::string description;
};
Sheet MakeSheet(int frameWidth, int frameHeight, float fpsFactor, const std::vector<StreamFrameContent>& frames);

Bytes TextBytes(const std::string& text);

}  // namespace sampledata
