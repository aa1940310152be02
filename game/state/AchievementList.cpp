/*
 * Builds one profile's achievement items from the settings file and moves their counters to and
 * from XML. Load takes the lock of a process-wide cache, lets it re-read the file and makes one
 * item for each distinct name. LoadProgress has to follow Load, because Load empties both maps.
 * When the settings could not be read, the counters go to kept_ instead of to items, and
 * SaveProgress writes them back from there. The cache's mutex guards the path and the display
 * order as well as the parsed document.
 */
#include "game/state/AchievementList.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"

namespace {

using Node = rapidxml::xml_node<char>;

// The settings file as last read, shared by every profile's list. Its text is
// read on every build and parsed again only when it changed, so twenty
// profiles cost one parse.
class SettingsCache {
public:
    // The element pointer refers to a node of document_ and dies at the next parse, so an entry
    // may be used only while the mutex is held.
    struct Entry {
        bool medal = false;
        std::string name;
        const Node* element = nullptr;
    };

    static SettingsCache& Instance()
    {
        static SettingsCache cache;
        return cache;
    }

    // Taken by the callers, not by Refresh: it is not recursive, and Load already holds it when it
    // calls Refresh.
    std::mutex mutex;
    std::string path = "Achievements_settings.xml";
    std::vector<std::string> displayOrder;

    // Reads the file and parses it when it changed; false when it is missing
    // or does not parse (one error line for each new failure).
    bool Refresh()
    {
        int size = 0;
        const std::unique_ptr<char[]> bytes = ReadWholeFile(path, &size, 1);
        if (!bytes) {
            Fail("The achievements settings file " + path + " is missing or empty: no achievements are counted");
            return false;
        }
        // The sizes are compared first, which keeps memcmp inside both buffers. The stored result
        // is returned, so an unchanged file that failed to parse fails again at once, with no
        // second parse.
        if (parsedPath_ == path && text_.size() == static_cast<std::size_t>(size)
            && std::memcmp(text_.data(), bytes.get(), text_.size()) == 0)
            return parsed_;

        // The path and text are recorded before the parse, so that a failed attempt is remembered
        // as well.
        parsedPath_ = path;
        text_.assign(bytes.get(), bytes.get() + size);
        // rapidxml parses in place: it writes into the buffer, and its nodes point there. Hence
        // text_ stays untouched for the next comparison, while buffer_ takes one byte more for the
        // closing zero and must live as long as the document.
        buffer_.assign(bytes.get(), bytes.get() + size + 1);
        // The entries point at nodes that document_.clear() frees, so they go first; a failed
        // parse then leaves no entries at all.
        entries_.clear();
        names_.clear();
        parsed_ = false;
        document_.clear();
        try {
            document_.parse<0>(buffer_.data());
        } catch (const rapidxml::parse_error& error) {
            Fail("The achievements settings file " + path + " does not parse (" + error.what()
                 + "): no achievements are counted");
            return false;
        }
        const Node* root = document_.first_node();
        if (!root) {
            Fail("The achievements settings file " + path + " has no root element: no achievements are counted");
            return false;
        }
        ReadEntries(*root);
        parsed_ = true;
        lastFailure_.clear();
        return true;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    // The names built, each once, at its first place in the file.
    const std::vector<std::string>& Names() const { return names_; }

private:
    // The whole line is compared, path and reason included, so the same failure met by twenty
    // profiles in a row is logged once, while another reason is logged anew.
    void Fail(const std::string& line)
    {
        if (line != lastFailure_)
            LogError(line);
        lastFailure_ = line;
    }

    // Looks only at direct children of the root. A faulty element costs just itself; the ones
    // after it are still read.
    void ReadEntries(const Node& root)
    {
        for (const Node* element = root.first_node("achivement"); element;
             element = element->next_sibling("achivement")) {
            if (!Xml::RapidHasAttr(element, "type") || !Xml::RapidHasAttr(element, "name")) {
                LogError("An \"achivement\" without \"type\" or \"name\" in " + path + " is skipped");
                continue;
            }
            const std::string type = Xml::RapidReadString(element, "type");
            const std::string name = Xml::RapidReadString(element, "name");
            if (type != "Simple" && type != "Medals") {
                LogError("The achievement \"" + name + "\" has the unknown type \"" + type + "\"");
                continue;
            }
            // Repeated names stay in the entries but not in names_: for A, B, A there are three
            // entries and the names A, B. Load's map ends up with two items too, so the two counts
            // agree.
            entries_.push_back(Entry{type == "Medals", name, element});
            if (std::find(names_.begin(), names_.end(), name) == names_.end())
                names_.push_back(name);
        }
    }

    std::string parsedPath_;
    std::string text_;
    std::vector<char> buffer_;
    rapidxml::xml_document<char> document_;
    bool parsed_ = false;
    std::vector<Entry> entries_;
    std::vector<std::string> names_;
    std::string lastFailure_;
};

}  // namespace

AchievementList::AchievementList() = default;
AchievementList::~AchievementList() = default;
AchievementList::AchievementList(AchievementList&&) noexcept = default;
// The items live on the heap, so a move hands them over without changing their addresses; the
// items the target held before are destroyed.
AchievementList& AchievementList::operator=(AchievementList&&) noexcept = default;

// Everything is reset before the settings are tried, so each early return leaves an empty list
// with settingsRead_ false, the state in which LoadProgress keeps counters by name.
void AchievementList::Load()
{
    items_.clear();
    kept_.clear();
    settingsRead_ = false;

    SettingsCache& settings = SettingsCache::Instance();
    // Held until the items are built, since their constructors read nodes of the shared document.
    std::lock_guard<std::mutex> lock(settings.mutex);
    if (settings.path.empty() || !settings.Refresh())
        return;
    settingsRead_ = true;
    // A later element of a name replaces the earlier one.
    for (const SettingsCache::Entry& entry : settings.Entries()) {
        if (entry.medal)
            items_[entry.name] = std::make_unique<AchevementMedal>(*entry.element);
        else
            items_[entry.name] = std::make_unique<AchevementSimple>(*entry.element);
    }
    // Only the counts are compared: the first load finds 0 names against, say, 30 items and fills
    // the order; a later list of 30 leaves it alone.
    if (settings.displayOrder.size() != items_.size())
        settings.displayOrder = settings.Names();
}

void AchievementList::LoadProgress(const TiXmlElement* element)
{
    for (const TiXmlElement* counter = element ? element->FirstChildElement("DataElem") : nullptr; counter;
         counter = counter->NextSiblingElement("DataElem")) {
        const std::string name = Xml::ReadString(counter, "name");
        if (!settingsRead_) {
            // When a name occurs twice, the later counter wins.
            kept_[name] = AchievementItem::SavedCounter(*counter);
        } else if (AchievementItem* item = Find(name)) {
            item->LoadProgress(*counter);
        }
    }
}

// Appends to the element without clearing it. Levels are not written, because an item works them
// out again from its counter when it is loaded.
void AchievementList::SaveProgress(TiXmlElement* element) const
{
    const auto write = [element](const std::string& name, int counter) {
        // A fresh item starts at 0, so a counter of 0 needs no entry to be restored.
        if (counter <= 0)
            return;
        TiXmlElement* entry = Xml::AddChild(element, "DataElem");
        Xml::WriteString(entry, "name", name);
        Xml::WriteIntAsText(entry, "value", counter);
    };
    // At most one of the two holds anything.
    for (const auto& [name, item] : items_)
        write(name, item->GetCounter());
    for (const auto& [name, counter] : kept_)
        write(name, counter);
}

// The list keeps ownership; the pointer is good until Load runs again or the list is destroyed.
AchievementItem* AchievementList::Find(const std::string& name)
{
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second.get();
}

const AchievementItem* AchievementList::Find(const std::string& name) const
{
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second.get();
}

// The -1 for an unknown name is the same as for a value that reached no new level; callers who
// must tell them apart can ask Contains.
int AchievementList::Update(const std::string& name, int value)
{
    AchievementItem* item = Find(name);
    return item ? item->Update(value) : -1;
}

int AchievementList::GetLevel(const std::string& name) const
{
    const AchievementItem* item = Find(name);
    return item ? item->GetReachedLevel() : 0;
}

// Returns a copy made under the lock, so the caller can walk it while another list loads.
std::vector<std::string> AchievementList::GetDisplayOrder()
{
    SettingsCache& settings = SettingsCache::Instance();
    std::lock_guard<std::mutex> lock(settings.mutex);
    return settings.displayOrder;
}

// Takes effect at the next Load; lists already built keep their items. Refresh notices the change
// because the path is part of what it compares.
void AchievementList::SetSettingsFile(const std::string& path)
{
    SettingsCache& settings = SettingsCache::Instance();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.path = path;
}

std::string AchievementList::GetSettingsFile()
{
    SettingsCache& settings = SettingsCache::Instance();
    std::lock_guard<std::mutex> lock(settings.mutex);
    return settings.path;
}
