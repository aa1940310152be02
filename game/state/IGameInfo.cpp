/*
 * Routes a scoped property name to one of three stores or to the derived class, under a recursive
 * lock. The accessors here open a Lock, which counts its nesting in depth_. A write only sets
 * refreshPending_, and the Lock that brings the count back to 0 starts the refresh. The current
 * instance sits in an atomic pointer, so Instance reads it without that lock.
 */
#include "game/state/IGameInfo.h"

#include "render/ResourceManagerImpl.h"

#include <atomic>
#include <string_view>
#include <utility>

namespace {

std::atomic<IGameInfo*> g_instance{nullptr};

bool TakePrefix(const std::string& name, const char* prefix, std::string& rest)
{
    const std::string_view head(prefix);
    if (name.compare(0, head.size(), head) != 0)
        return false;
    rest = name.substr(head.size());
    return true;
}

}  // namespace

IGameInfo::IGameInfo() { g_instance.store(this); }

IGameInfo::~IGameInfo()
{
    IGameInfo* self = this;
    // Clears the pointer only if it still names this object, so an instance made later stays
    // registered. On failure the exchange overwrites its first argument, hence the local copy of
    // this.
    g_instance.compare_exchange_strong(self, nullptr);
}

IGameInfo* IGameInfo::Instance() { return g_instance.load(); }

std::string IGameInfo::InstanceProperty(const std::string& name)
{
    IGameInfo* info = Instance();
    return info ? info->getProperty(name, std::string()) : std::string();
}

IGameInfo::Lock::Lock(const IGameInfo& owner) : owner_(owner)
{
    owner_.mutex_.lock();
    ++owner_.depth_;
}

IGameInfo::Lock::~Lock()
{
    // Both fields are settled before the unlock, since the mutex guards them. With two nested
    // locks the inner one goes from 2 to 1 and leaves the flag set, as && stops before the
    // exchange; the outer one reaches 0 and takes it.
    const bool refresh = --owner_.depth_ == 0 && std::exchange(owner_.refreshPending_, false);
    owner_.mutex_.unlock();
    if (refresh)
        InvalidatePropertyTexts();
}

// The flag is a plain bool, so the caller has to hold a Lock, whose release then acts on it.
void IGameInfo::RequestTextRefresh() const { refreshPending_ = true; }

void IGameInfo::InvalidatePropertyTexts() { Core::resourceManager.InvalidateDynamicTexts(); }

std::string IGameInfo::getProperty(const std::string& name, const std::string& fallback)
{
    Lock lock(*this);
    std::string rest;
    if (TakePrefix(name, "global:", rest))
        return global_.GetString(rest, fallback);
    if (TakePrefix(name, "local:", rest))
        return GetLocalProperty(rest, fallback);
    if (TakePrefix(name, "temp:", rest))
        return temp_.GetString(rest, fallback);
    if (TakePrefix(name, "const:", rest))
        return const_.GetString(rest, fallback);
    return temp_.GetString(name, fallback);
}

void IGameInfo::setProperty(const std::string& name, const std::string& value)
{
    Lock lock(*this);
    std::string rest;
    if (TakePrefix(name, "global:", rest))
        global_.SetString(rest, value);
    else if (TakePrefix(name, "local:", rest))
        SetLocalProperty(rest, value);
    else if (TakePrefix(name, "temp:", rest))
        temp_.SetString(rest, value);
    else if (!TakePrefix(name, "const:", rest))
        temp_.SetString(name, value);
    RequestTextRefresh();
}

int IGameInfo::GetGlobalInt(const std::string& name, int fallback) const
{
    Lock lock(*this);
    return global_.GetInt(name, fallback);
}

void IGameInfo::ReadConstPropertiesXml(const TiXmlElement* container)
{
    Lock lock(*this);
    const_.ReadXml(container);
}
