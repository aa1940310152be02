#pragma once

// The resource manager keeps a texture for every new name a picture look-up
// meets. A driver whose input names pictures frees those its input made, so
// that an input leaves nothing behind and the next starts where it started.

#include <set>
#include <string>

#include "render/ResourceManagerImpl.h"

namespace fuzz {

class OnDemandTextureScope {
public:
    OnDemandTextureScope() : kept_(Core::resourceManager.GetOnDemandTextureIds()) {}
    ~OnDemandTextureScope() { Core::resourceManager.FreeOnDemandTexturesExcept(kept_); }
    OnDemandTextureScope(const OnDemandTextureScope&) = delete;
    OnDemandTextureScope& operator=(const OnDemandTextureScope&) = delete;

private:
    std::set<std::string> kept_;
};

}  // namespace fuzz
