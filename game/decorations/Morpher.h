#pragma once
// One picture morphing into another over a triangulated grid: every grid
// vertex travels from its place in the source shape to its place in the
// destination shape, straight or along a three-key curve, while the source
// picture is drawn on the moving grid and the destination picture over it
// with a rising alpha. Either picture may be missing ("transparent").
//
// Built by the morph map from a "Morpher" element or a record of its binary
// twin, and shared by name. Main thread only once built; nothing touches the
// device until the first Draw, so loader threads may build morphers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FPoint.h"
#include "foundation/IRect.h"
#include "foundation/SplinePath.h"
#include "particles/MorphSeam.h"
#include "render/Vertex.h"

class VertexBuffer;

namespace Render {
class RenderTargetHolder;
class Texture;
}  // namespace Render

// Sequential little-endian reads over a byte buffer; every read is checked
// against the bytes left, and a failed read leaves its output alone.
class MorphBinaryReader {
public:
    MorphBinaryReader(const char* data, std::size_t size) : data_(data), size_(size) {}

    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadByte(uint8_t& value);
    // One length byte, then that many bytes.
    bool ReadString(std::string& value);
    std::size_t Left() const { return size_ - position_; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class Morpher : public MorpherInterface {
public:
    // What both file forms give: per triangle corner, the source place with
    // the path parameters p and q in u and v, and the destination place.
    struct Description {
        std::string sourceTextureId;
        bool transparentSource = false;
        std::string destinationTextureId;
        bool transparentDestination = false;
        std::vector<Render::Vertex> sourceList;
        std::vector<Render::Vertex> destinationList;
        float lifetime = 0.0f;
        bool sourceFading = false;
        bool flipHorizontal = false;
        bool flipVertical = false;
        bool timeSmoothing = true;
        FPoint position;
    };

    // The lists must be of equal length (the shorter one counts otherwise).
    Morpher(const std::string& sourceTextureId, bool transparentSource, const std::string& destinationTextureId,
            bool transparentDestination, const std::vector<Render::Vertex>& sourceList,
            const std::vector<Render::Vertex>& destinationList, float lifetime, bool sourceFading,
            bool flipHorizontal, bool flipVertical, bool timeSmoothing, const FPoint& position);
    explicit Morpher(const Description& description);
    ~Morpher() override;
    Morpher(const Morpher&) = delete;
    Morpher& operator=(const Morpher&) = delete;

    // The attributes and children of a "Morpher" element. False, with the
    // reason, for a description that cannot be built.
    static bool ParseXml(const rapidxml::xml_node<char>* element, Description& description, std::string& error);
    static std::shared_ptr<Morpher> CreateFromXml(const rapidxml::xml_node<char>* element, std::string& error);
    // The rest of a twin record, after its name. Null, with the reason, when
    // the record is damaged.
    static bool ParseBinary(MorphBinaryReader& reader, Description& description, std::string& error);
    static std::shared_ptr<Morpher> ReadBinary(MorphBinaryReader& reader, std::string& error);

    void Start();
    void Update(float dt) override;
    void SetProgress(float t) override;
    // The clock's position, before smoothing.
    float GetProgress() const;
    void Resume() { active = true; }
    void Pause() { active = false; }
    // Draws in the current transform; an inactive morpher draws its last state.
    void Draw() override;
    void DrawToTarget(Render::RenderTargetHolder& target);
    void UploadTextures();
    void ReleaseTextures();
    void SetSourceTarget(Render::RenderTargetHolder* target) { sourceTarget_ = target; }
    void SetDestinationTarget(Render::RenderTargetHolder* target) { destinationTarget_ = target; }
    std::string GetSourceTextureId() const { return transparentSource_ ? std::string() : sourceTextureId_; }
    std::string GetDestinationTextureId() const
    {
        return transparentDestination_ ? std::string() : destinationTextureId_;
    }

    float GetTime() const { return time_; }
    // The morph position after smoothing, and its alpha 0..255.
    float GetSmoothedProgress() const { return progress_; }
    int GetAlpha() const { return alpha_; }
    bool IsTimeSmoothing() const { return timeSmoothing_; }
    bool IsSourceFading() const { return sourceFading_; }
    bool IsFlippedHorizontally() const { return flipHorizontal_; }
    bool IsFlippedVertically() const { return flipVertical_; }
    bool IsSourceTransparent() const { return transparentSource_; }
    bool IsDestinationTransparent() const { return transparentDestination_; }
    int GetVertexCount() const { return int(sourceGrid_.size()); }
    // Grid vertex i in its source, destination and current shape.
    const Render::Vertex& GetSourceVertex(int i) const { return sourceGrid_[std::size_t(i)]; }
    const Render::Vertex& GetDestinationVertex(int i) const { return destinationGrid_[std::size_t(i)]; }
    const Render::Vertex& GetDrawVertex(int i) const;
    const SplinePath<FPoint>& GetPath(int i) const { return paths_[std::size_t(i)]; }
    const IRect& GetTextureRect() const { return textureRect_; }

    // Drawn only while set; the clock runs either way.
    bool visible = true;

private:
    void Build(const std::vector<Render::Vertex>& sourceList, const std::vector<Render::Vertex>& destinationList);
    Render::Vertex* DrawData();
    void DrawPass(Render::RenderTargetHolder* target, Render::Texture* texture,
                  const std::vector<Render::Vertex>& grid, uint32_t alpha);

    Render::Texture* sourceTexture_ = nullptr;
    Render::Texture* destinationTexture_ = nullptr;
    std::string sourceTextureId_;
    std::string destinationTextureId_;
    bool transparentSource_ = false;
    bool transparentDestination_ = false;
    float time_ = 0.0f;
    float progress_ = 0.0f;
    float clock_ = 0.0f;  // the last clamped t, for a lifetime that cannot divide
    bool sourceFading_ = false;
    bool flipHorizontal_ = false;
    bool flipVertical_ = false;
    int alpha_ = 0;
    IRect textureRect_;
    IRect allocatedRect_;
    std::vector<Render::Vertex> sourceGrid_;
    std::vector<Render::Vertex> destinationGrid_;
    // The current shape lives here until the first draw makes the device buffer.
    std::vector<Render::Vertex> drawVertices_;
    std::unique_ptr<VertexBuffer> drawBuffer_;
    std::vector<SplinePath<FPoint>> paths_;
    bool timeSmoothing_ = true;
    Render::RenderTargetHolder* sourceTarget_ = nullptr;
    Render::RenderTargetHolder* destinationTarget_ = nullptr;
};
