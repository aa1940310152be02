#pragma once
// The one library of texture morphs, by name. Scripts fill it from morpher
// files ("Load"), every user takes its morph from it by name ("Find") and
// keeps the handle; a handle outlives the entry it came from.
//
// A morpher file is an XML file of "Morpher" elements with a binary twin
// beside it (the name's last four characters replaced by ".bin"), written on
// the first Load and preferred from then on.
//
// Loading may run on a loader thread while the main thread looks morphs up:
// the map's lock is a leaf, held only to insert, erase and copy handles.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/decorations/Morpher.h"

class MorphMap {
public:
    static MorphMap& Get();

    // From the twin when it exists and reads whole, else from the XML, which
    // then writes the twin.
    void Load(const std::string& fileName);
    // Erases every morph the XML names.
    void Unload(const std::string& fileName);
    void Reload(const std::string& fileName);
    // The twin from the XML; false when none was written.
    bool WriteBinary(const std::string& fileName);
    // Empty when the name is not in the map.
    std::shared_ptr<Morpher> Find(const std::string& name) const;

    void Clear();
    std::vector<std::string> Names() const;

    // The twin's name; empty for a name too short to have one.
    static std::string BinaryName(const std::string& fileName);
    // The morphs of a twin's bytes, in file order; false (and nothing) when
    // any of it is damaged, with the reason.
    static bool ReadTwin(const char* data, std::size_t size,
                         std::vector<std::pair<std::string, std::shared_ptr<Morpher>>>& morphs, std::string& error);

private:
    void Insert(std::vector<std::pair<std::string, std::shared_ptr<Morpher>>>& morphs);

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Morpher>> morphs_;
};
