#pragma once
// Makes, uploads and releases the resources that resource lists describe, so
// that the resource manager never builds or uploads one itself. The
// application may install a factory of its own in place of this default one.

#include <memory>
#include <string>

#include "foundation/XmlForward.h"

namespace Render {
class Animation;
class ModelAnimation;
class ShaderProgram;
class StreamingAnimation;
class Texture;
class VolumeTexture;
}  // namespace Render

class ResourceFactory {
public:
    using Node = rapidxml::xml_node<char>;

    virtual ~ResourceFactory() = default;
    virtual void BeginGroup(const std::string& group);
    virtual void EndGroup();
    // The creation hooks return an object the caller owns, or null.
    virtual std::unique_ptr<Render::Animation> CreateAnimation(const Node* node);
    virtual std::unique_ptr<Render::Texture> CreateTexture(const Node* node);
    virtual std::unique_ptr<Render::VolumeTexture> CreateVolumeTexture(const Node* node);
    virtual std::unique_ptr<Render::StreamingAnimation> CreateStreamingAnimation(const Node* node);
    virtual std::unique_ptr<Render::ModelAnimation> CreateModelAnimation(const Node* node);
    // A GL program loaded from the "vs" and "ps" files; null when that fails.
    virtual std::unique_ptr<Render::ShaderProgram> CreateShader(const Node* node);
    virtual void UploadShader(Render::ShaderProgram* shader);
    virtual void UploadModelAnimation(Render::ModelAnimation* animation);
    virtual void UploadStreamingAnimation(Render::StreamingAnimation* animation);
    virtual void UploadVolumeTexture(Render::VolumeTexture* texture);
    // Decodes the texture's own picture, then uploads it and frees the pixels.
    // The caller holds the decode-buffer lock across both.
    virtual void UploadTexture(Render::Texture* texture);
    virtual void UploadAnimation(Render::Animation* animation);
    virtual void ReleaseShader(Render::ShaderProgram* shader);
    virtual void ReleaseModelAnimation(Render::ModelAnimation* animation);
    virtual void ReleaseStreamingAnimation(Render::StreamingAnimation* animation);
    virtual void ReleaseVolumeTexture(Render::VolumeTexture* texture);
    virtual void ReleaseTexture(Render::Texture* texture);
    virtual void ReleaseAnimation(Render::Animation* animation);
};
