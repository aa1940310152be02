#pragma once
// The load screen's check of the decoration lists: the textures there are
// ("RyushkiResource.xml") against the names the decoration sets use
// ("SpisokRyushek.xml"). Each list is read whole; a missing one is passed over
// silently, one that does not parse is named once in the log.

#include <map>
#include <string>

class DecorationLists {
public:
    // Every "texture2D" of "Textures2D": its id as not used, with its path.
    void ReadTextures(const std::string& path);
    // Every texture name of every set, one leading '#' dropped: flagged used,
    // or logged as "Not find texture: NAME" when it is not a known id.
    void CheckSets(const std::string& path);

    // Texture id -> used by a set.
    const std::map<std::string, bool>& GetTextures() const { return used_; }
    const std::map<std::string, std::string>& GetPaths() const { return paths_; }

private:
    std::map<std::string, bool> used_;
    std::map<std::string, std::string> paths_;
};
