/*
 * Default hooks that turn an XML node into a resource and later move it on and off the device. The
 * order for one resource is create, upload, release; creation hands ownership to the caller, while
 * the other hooks just borrow a raw pointer. Most of the work is forwarded to the resource itself
 * or to a loader function.
 */
#include "render/ResourceFactory.h"

#include <rapidxml/rapidxml.hpp>

#include "foundation/XmlAttributes.h"
#include "render/Animation.h"
#include "render/ModelAnimation.h"
#include "render/ShaderProgram.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"
#include "render/TextureDescription.h"

// The group hooks are empty here and serve as places for a derived factory to act around a group.
void ResourceFactory::BeginGroup(const std::string&) {}

void ResourceFactory::EndGroup() {}

std::unique_ptr<Render::Animation> ResourceFactory::CreateAnimation(const Node* node) {
    return std::make_unique<Render::Animation>(node);
}

std::unique_ptr<Render::Texture> ResourceFactory::CreateTexture(const Node* node) {
    return Render::CreateTextureFromXml(node);
}

std::unique_ptr<Render::VolumeTexture> ResourceFactory::CreateVolumeTexture(const Node* node) {
    return Render::CreateVolumeTextureFromXml(node);
}

std::unique_ptr<Render::StreamingAnimation> ResourceFactory::CreateStreamingAnimation(const Node* node) {
    return Render::CreateStreamingAnimationFromXml(node);
}

// Null for every node, so model animations need a derived factory, which then also overrides the
// matching upload and release hooks if they have work to do.
std::unique_ptr<Render::ModelAnimation> ResourceFactory::CreateModelAnimation(const Node*) { return nullptr; }

std::unique_ptr<Render::ShaderProgram> ResourceFactory::CreateShader(const Node* node) {
    auto shader = std::make_unique<Render::ShaderProgramGL>(node);
    // On failure the unique_ptr destroys the half-made program on return. Success means loaded
    // only; UploadShader is still a separate step.
    if (!shader->Load(Xml::RapidReadString(node, "vs"), Xml::RapidReadString(node, "ps"))) return nullptr;
    return shader;
}

// The pointer is used without a test, so a null from CreateShader must be filtered out before this
// call.
void ResourceFactory::UploadShader(Render::ShaderProgram* shader) { shader->Upload(); }

void ResourceFactory::UploadModelAnimation(Render::ModelAnimation*) {}

void ResourceFactory::UploadStreamingAnimation(Render::StreamingAnimation* animation) { animation->Upload(); }

void ResourceFactory::UploadVolumeTexture(Render::VolumeTexture* texture) { texture->Upload(); }

void ResourceFactory::UploadTexture(Render::Texture* texture) {
    // Must come before Upload, which sends the pixels decoded here.
    texture->LoadImage(std::string());
    texture->Upload(true);
}

void ResourceFactory::UploadAnimation(Render::Animation*) {}

// Calls Release on the program but does not delete the object; its owner still has to destroy it.
void ResourceFactory::ReleaseShader(Render::ShaderProgram* shader) { shader->Release(); }

void ResourceFactory::ReleaseModelAnimation(Render::ModelAnimation*) {}

void ResourceFactory::ReleaseStreamingAnimation(Render::StreamingAnimation* animation) { animation->Release(); }

void ResourceFactory::ReleaseVolumeTexture(Render::VolumeTexture* texture) { texture->Release(); }

void ResourceFactory::ReleaseTexture(Render::Texture* texture) { texture->Release(); }

void ResourceFactory::ReleaseAnimation(Render::Animation*) {}
