#pragma once
// What every emitter shares: the particle-texture folder and its names, the
// module's last-error text, the fallback texture and the text form of floats
// in emitter files.

#include <string>

namespace Render {
class Texture;
}

// Prefix of every particle and mask texture path.
extern const char* const kParticleTextureFolder;
// Degrees of files to the radians held in memory.
constexpr float kParticleDegree = 0.017453292f;
// Capacity of the shared quad buffer, and so of one emitter's pool.
constexpr int kMaxParticles = 300;

// Backslashes and doubled slashes become single '/'; then a leading
// "textures/particles/" in any letter case is removed.
std::string NormaliseParticleTextureName(const std::string& name);

// Any thread may set or read it.
std::string GetParticleLastError();
void SetParticleLastError(const std::string& text);

// Registers the device-life hooks that make the fallback texture once the
// device is bound and free it before the device is released. Call once at
// start-up, before the application binds the device; later calls do nothing.
void InstallParticleModule();
// The 4 x 4 opaque white texture, or null while the device is not bound.
// Readers on loader threads only read the pointer.
Render::Texture* GetFallbackParticleTexture();
// The hook bodies, for callers that bind the device themselves (tests).
void CreateFallbackParticleTexture();
void DestroyFallbackParticleTexture();

// Normalises the name into texture; an empty one gives the fallback texture,
// any other the texture at its path (kept in texturePath) under the group.
Render::Texture* TakeParticleTexture(const std::string& name, const std::string& group, std::string& texture,
                                     std::string& texturePath);

class EmitterMask;

// The points of a mask emitter from the picture at the path, through a
// temporary texture of its own.
void BuildMaskFromPicture(const std::string& path, EmitterMask& mask);
// The particle texture by its path; the mask picture too when it is shown.
void UploadEmitterTextures(const std::string& texturePath, bool showEmitter, Render::Texture* maskTexture);
void ReleaseEmitterTextures(const std::string& texturePath, bool showEmitter, Render::Texture* maskTexture);

// A float as a C-locale output stream writes it by default (general form, six
// significant digits).
std::string ParticleFloatText(float value);
