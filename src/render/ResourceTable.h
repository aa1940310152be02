#pragma once
// One resource table: the resources of one kind by id, their groups, and how
// many times each group is counted as uploaded. Entries are never removed, so
// holder pointers stay valid for the table's life. The table does no locking:
// the resource manager guards its maps with its leaf mutex and the uploaded
// flags with its upload lock.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Core {

template <class T>
class ResourceTable {
public:
    struct Holder {
        std::unique_ptr<T> resource;
        bool uploaded = false;
    };
    struct Entry {
        Holder holder;
        std::string path;
        std::string group;
    };

    bool Contains(const std::string& id) const { return items_.count(id) != 0; }

    const Entry* Find(const std::string& id) const {
        auto it = items_.find(id);
        return it == items_.end() ? nullptr : &it->second;
    }
    Entry* Find(const std::string& id) {
        auto it = items_.find(id);
        return it == items_.end() ? nullptr : &it->second;
    }

    T* Get(const std::string& id) const {
        const Entry* entry = Find(id);
        return entry ? entry->holder.resource.get() : nullptr;
    }

    // False when the id is taken: the table keeps its first entry and the new
    // resource is freed.
    bool Add(const std::string& id, std::unique_ptr<T> resource, const std::string& path, const std::string& group) {
        auto [it, added] = items_.try_emplace(id);
        if (!added) return false;
        it->second.holder.resource = std::move(resource);
        it->second.path = path;
        it->second.group = group;
        groupMembers_.emplace(group, &it->second.holder);
        return true;
    }

    // The group's holders in the order they were added.
    std::vector<Holder*> Members(const std::string& group) const {
        std::vector<Holder*> members;
        auto range = groupMembers_.equal_range(group);
        for (auto it = range.first; it != range.second; ++it) members.push_back(it->second);
        return members;
    }

    int Count(const std::string& group) const {
        auto it = uploadCounts_.find(group);
        return it == uploadCounts_.end() ? 0 : it->second;
    }
    void SetCount(const std::string& group, int count) { uploadCounts_[group] = count; }

    // Every entry in id order.
    std::vector<Entry*> All() {
        std::vector<Entry*> entries;
        entries.reserve(items_.size());
        for (auto& item : items_) entries.push_back(&item.second);
        return entries;
    }

private:
    std::map<std::string, Entry> items_;
    std::multimap<std::string, Holder*> groupMembers_;
    std::map<std::string, int> uploadCounts_;
};

}  // namespace Core
