/*
 * Gives emitters their common texture and error-text services. The fallback texture has one owner,
 * changed by the two device hooks, and an atomic pointer through which other threads read it.
 * Creation publishes that pointer after the upload, and destruction clears it before the free.
 * Creating the fallback and reading a mask picture both hold the decode buffer's lock.
 */
#include "particles/ParticleModule.h"

#include <atomic>
#include <locale>
#include <memory>
#include <mutex>
#include <sstream>

#include "app/DeviceLifeHooks.h"
#include "foundation/StringUtils.h"
#include "particles/EmitterMask.h"
#include "render/Image.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

const char* const kParticleTextureFolder = "Textures/Particles/";

namespace {

std::mutex& LastErrorMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& LastError()
{
    static std::string text;
    return text;
}

std::unique_ptr<Render::Texture>& FallbackOwner()
{
    static std::unique_ptr<Render::Texture> texture;
    return texture;
}

std::atomic<Render::Texture*> fallbackTexture{nullptr};

} // namespace

std::string NormaliseParticleTextureName(const std::string& name)
{
    // Slashes must be unified first, or the prefix would not match: Textures\Particles\spark.png
    // becomes Textures/Particles/spark.png and then spark.png.
    std::string normal = ToForwardSlashes(name);
    static const std::string prefix = "textures/particles/";
    if (normal.size() >= prefix.size() && ToLowerUtf8(normal.substr(0, prefix.size())) == prefix)
        normal.erase(0, prefix.size());
    return normal;
}

std::string GetParticleLastError()
{
    std::lock_guard<std::mutex> guard(LastErrorMutex());
    // The copy is made while the lock is held, so later writes do not touch the caller's string.
    return LastError();
}

void SetParticleLastError(const std::string& text)
{
    std::lock_guard<std::mutex> guard(LastErrorMutex());
    LastError() = text;
}

void InstallParticleModule()
{
    static std::once_flag installed;
    // call_once keeps the hooks from being added twice, even when threads race here.
    std::call_once(installed, [] { Core::AddDeviceLifeHooks(&CreateFallbackParticleTexture, &DestroyFallbackParticleTexture); });
}

Render::Texture* GetFallbackParticleTexture() { return fallbackTexture.load(std::memory_order_acquire); }

void CreateFallbackParticleTexture()
{
    // A second call keeps the present texture, so pointers already handed out stay valid.
    if (FallbackOwner())
        return;
    std::lock_guard<std::recursive_mutex> decodeGuard(Render::DecodeBufferLock());
    auto texture = Render::Texture::TextureOfSize(4, 4, 255);
    texture->id = "ParticleFallback";
    texture->Upload(false);
    // The release store pairs with the acquire load in the getter: a thread that sees the pointer
    // also sees the id and the effects of the upload call.
    fallbackTexture.store(texture.get(), std::memory_order_release);
    FallbackOwner() = std::move(texture);
}

void DestroyFallbackParticleTexture()
{
    fallbackTexture.store(nullptr, std::memory_order_release);
    FallbackOwner().reset();
}

std::string ParticleFloatText(float value)
{
    std::ostringstream out;
    // The classic locale fixes the decimal point, whatever the global locale: one half gives 0.5,
    // and 1234567 gives 1.23457e+06.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

Render::Texture* TakeParticleTexture(const std::string& name, const std::string& group, std::string& texture,
                                     std::string& texturePath)
{
    texture = NormaliseParticleTextureName(name);
    if (texture.empty())
        return GetFallbackParticleTexture();
    texturePath = kParticleTextureFolder + texture;
    return Core::resourceManager.GetEffectTexture(texturePath, group, true);
}

void BuildMaskFromPicture(const std::string& path, EmitterMask& mask)
{
    std::unique_ptr<Render::Texture> picture;
    {
        // The decoder's shared buffer is another thread's as soon as the
        // lock goes: keep a copy of the pixels.
        std::lock_guard<std::recursive_mutex> guard(Render::DecodeBufferLock());
        picture = Render::Texture::TextureFromPath(path);
        picture->image.CopyFromDecodeBuffer();
    }
    // The copied pixels belong to the picture, so this can run without the lock.
    mask.BuildFromTexture(*picture);
}

void UploadEmitterTextures(const std::string& texturePath, bool showEmitter, Render::Texture* maskTexture)
{
    Core::resourceManager.UploadEffectTexture(texturePath);
    if (showEmitter && maskTexture) {
        maskTexture->LoadImage();
        maskTexture->Upload(true);
    }
}

void ReleaseEmitterTextures(const std::string& texturePath, bool showEmitter, Render::Texture* maskTexture)
{
    Core::resourceManager.ReleaseEffectTexture(texturePath);
    if (showEmitter && maskTexture)
        maskTexture->Release();
}
