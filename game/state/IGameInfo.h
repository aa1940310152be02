#pragma once

#include <mutex>
#include <string>

#include "game/state/DataElem.h"

class TiXmlElement;

// The store of game properties, read and written by scoped name: "global:",
// "local:", "temp:" or "const:" and then the property's name. "local:" is a
// value of the active player, answered by the derived class; a name with no
// prefix means "temp:". None of these stores is saved.
//
// There is one instance at a time: the constructor records it as the
// process-wide instance that rich texts read properties from, and its
// destructor clears that again.
//
// Every access holds the state's own recursive lock. The lock is a leaf:
// nothing but the log runs under it. A property write asks the texts that
// show properties to lay themselves out again; that runs once the outermost
// access has let the lock go.
class IGameInfo {
public:
    IGameInfo();
    virtual ~IGameInfo();

    IGameInfo(const IGameInfo&) = delete;
    IGameInfo& operator=(const IGameInfo&) = delete;

    // The instance alive now, or null.
    static IGameInfo* Instance();
    // The property of the instance alive now; empty without one. What rich
    // texts show for "#name#".
    static std::string InstanceProperty(const std::string& name);

    std::string getProperty(const std::string& name, const std::string& fallback);
    // Stores the text; a "const:" name is ignored. Every call, the ignored one
    // too, refreshes the texts that show properties.
    void setProperty(const std::string& name, const std::string& value);

    virtual std::string GetLocalProperty(const std::string& name, const std::string& fallback) = 0;
    virtual void SetLocalProperty(const std::string& name, const std::string& value) = 0;

    int GetGlobalInt(const std::string& name, int fallback) const;

    // Runs the operation on the global store under the lock and returns its
    // result, which must be a copy. The operation calls nothing but the store.
    template <class Operation>
    auto WithGlobalProperties(Operation&& operation)
    {
        Lock lock(*this);
        return operation(global_);
    }
    // The same for reading the constants, which only come from XML.
    template <class Operation>
    auto WithConstProperties(Operation&& operation) const
    {
        Lock lock(*this);
        return operation(static_cast<const DataElemSet&>(const_));
    }
    void ReadConstPropertiesXml(const TiXmlElement* container);

protected:
    // Held around every store and profile access; re-entrant on one thread.
    class Lock {
    public:
        explicit Lock(const IGameInfo& owner);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const IGameInfo& owner_;
    };

    // Marks the property texts for a refresh once the outermost lock goes.
    void RequestTextRefresh() const;

private:
    static void InvalidatePropertyTexts();

    mutable std::recursive_mutex mutex_;
    mutable int depth_ = 0;
    mutable bool refreshPending_ = false;

    DataElemSet global_;
    DataElemSet temp_;
    DataElemSet const_;
};
