/*
 * Stands in for the parts around the resource manager, so its decisions can be checked as a list
 * of short text events. ManagerWithFakes hands a recording factory and a recording sound system to
 * a real manager. When the manager creates, uploads or releases something, the call lands in one
 * of these fakes, which adds an event to its Recorder, and the test reads the events back in
 * order. Created objects carry the id or path from their XML node, and the factory builds its
 * event texts from ids. Textures are the exception to pure recording: they are really uploaded and
 * released, from a colour or through the base factory.
 */
#pragma once
// A resource factory that records what the resource manager asks of it and
// makes resources without picture files, a recording sound system, and lists
// written into a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "render/Animation.h"
#include "render/Image.h"
#include "render/ModelAnimation.h"
#include "render/ResourceFactory.h"
#include "render/ResourceManagerImpl.h"
#include "render/SampleGroups.h"
#include "render/ShaderProgram.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"
#include "support/TempFolder.h"

namespace resourcetest {

using Node = rapidxml::xml_node<char>;

// Locked on each access, so events may be added from one thread while another reads them. Events()
// returns a copy, which stays unchanged while more are added.
class Recorder {
public:
    void Add(const std::string& event) {
        std::lock_guard<std::mutex> guard(mutex_);
        events_.push_back(event);
    }
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return events_;
    }
    // Compares whole strings, so "up x" does not count "vol up x".
    int Count(const std::string& event) const {
        std::lock_guard<std::mutex> guard(mutex_);
        return int(std::count(events_.begin(), events_.end(), event));
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// A 4 x 4 picture of one colour ("color", hex ARGB), filled in at upload.
class ColorTexture : public Render::Texture {
public:
    // The size, the 4 bytes per pixel and the format have to agree with the 64 bytes that
    // RecordingFactory::UploadTexture writes for this type.
    explicit ColorTexture(uint32_t argb) : color(argb) {
        width = height = allocatedWidth = allocatedHeight = 4;
        image.width = image.height = 4;
        image.bytesPerPixel = 4;
        image.pixelFormat = Render::PIXEL_8888;
        image.hasAlpha = true;
    }
    uint32_t color;
};

// Clone makes a new object with the same id, so a test can tell a copy from its original by
// address and still see where it came from.
class FakeAnimation : public Render::Animation {
public:
    explicit FakeAnimation(std::string name) : id(std::move(name)) {}
    std::unique_ptr<Render::Animation> Clone() const override { return std::make_unique<FakeAnimation>(id); }
    std::string id;
};

class FakeStreaming : public Render::StreamingAnimation {
public:
    // Clones share the recorder of their original, so their uploads appear in the same event list.
    FakeStreaming(std::string name, Recorder* recorder) : id(std::move(name)), recorder_(recorder) {}
    std::unique_ptr<Render::StreamingAnimation> Clone() const override {
        return std::make_unique<FakeStreaming>(id, recorder_);
    }
    void Upload() override { recorder_->Add("stream up " + id); }
    void Release() override { recorder_->Add("stream down " + id); }
    std::string id;

private:
    // Not owned. It points into the factory that made the animation, so that factory has to
    // outlive the animation and its clones.
    Recorder* recorder_;
};

class FakeModel : public Render::ModelAnimation {
public:
    explicit FakeModel(std::string name) : id(std::move(name)) {}
    std::unique_ptr<Render::ModelAnimation> Clone() const override { return std::make_unique<FakeModel>(id); }
    std::string id;
};

// Makes no graphics calls and reports no constants. Uploads and releases are recorded by the
// factory, not here.
class FakeShader : public Render::ShaderProgram {
public:
    explicit FakeShader(std::string name) : id(std::move(name)) {}
    bool Load(const std::string&, const std::string&) override { return true; }
    void Upload() override {}
    void Release() override {}
    void Bind() override {}
    void Unbind() override {}
    void SetVertexConstant(const std::string&, const float*, int) override {}
    bool HasVertexConstant(const std::string&) const override { return false; }
    void SetPixelConstant(const std::string&, const float*, int) override {}
    bool HasPixelConstant(const std::string&) const override { return false; }
    std::string id;
};

// Events: "begin G", "end", "up <id>", "down <id>" for textures, "vol up/down",
// "shader up/down", "model up/down", "stream up/down" (from the animation).
class RecordingFactory : public ResourceFactory {
public:
    // Streaming animations keep a pointer to this member, so it must stay in place as long as they
    // live.
    Recorder recorder;
    std::string throwOnUpload;  // a texture id whose upload throws

    void BeginGroup(const std::string& group) override { recorder.Add("begin " + group); }
    void EndGroup() override { recorder.Add("end"); }

    // Returns null for a node without a path, which gives tests a texture that cannot be made. The
    // colour is read as hexadecimal, so "FF00FF00" becomes 0xFF00FF00, and an absent one gives
    // opaque white. The id is left for the caller to set.
    std::unique_ptr<Render::Texture> CreateTexture(const Node* node) override {
        if (!Xml::RapidHasAttr(node, "path")) return nullptr;
        const std::string colour = Xml::RapidReadStringOr(node, "color", "FFFFFFFF");
        auto texture = std::make_unique<ColorTexture>(uint32_t(std::stoul(colour, nullptr, 16)));
        texture->path = Xml::RapidReadString(node, "path");
        return texture;
    }
    std::unique_ptr<Render::VolumeTexture> CreateVolumeTexture(const Node* node) override {
        return std::make_unique<Render::VolumeTexture>(Xml::RapidReadString(node, "path"));
    }
    std::unique_ptr<Render::Animation> CreateAnimation(const Node* node) override {
        return std::make_unique<FakeAnimation>(Xml::RapidReadString(node, "id"));
    }
    std::unique_ptr<Render::StreamingAnimation> CreateStreamingAnimation(const Node* node) override {
        return std::make_unique<FakeStreaming>(Xml::RapidReadString(node, "id"), &recorder);
    }
    std::unique_ptr<Render::ModelAnimation> CreateModelAnimation(const Node* node) override {
        return std::make_unique<FakeModel>(Xml::RapidReadString(node, "id"));
    }
    std::unique_ptr<Render::ShaderProgram> CreateShader(const Node* node) override {
        // A node with the "fail" attribute set true stands for a shader that cannot be built.
        if (Xml::RapidReadBool(node, "fail")) return nullptr;
        return std::make_unique<FakeShader>(Xml::RapidReadString(node, "id"));
    }

    // The event is added before anything can fail, so an upload that throws is still counted.
    // Textures that did not come from CreateTexture here take the base factory's path.
    void UploadTexture(Render::Texture* texture) override {
        recorder.Add("up " + texture->id);
        if (!throwOnUpload.empty() && texture->id == throwOnUpload) throw std::runtime_error("no picture here");
        if (auto* coloured = dynamic_cast<ColorTexture*>(texture)) {
            // Fills 4 x 4 = 16 pixels of 4 bytes, 64 bytes in all, at the start of the shared
            // decode buffer. This has to come before Upload.
            for (int i = 0; i < 16; ++i) std::memcpy(Render::decodeBuffer + i * 4, &coloured->color, 4);
            texture->Upload(true);
        } else {
            ResourceFactory::UploadTexture(texture);
        }
    }
    void ReleaseTexture(Render::Texture* texture) override {
        recorder.Add("down " + texture->id);
        texture->Release();
    }
    void UploadVolumeTexture(Render::VolumeTexture* texture) override { recorder.Add("vol up " + texture->id); }
    void ReleaseVolumeTexture(Render::VolumeTexture* texture) override { recorder.Add("vol down " + texture->id); }
    void UploadShader(Render::ShaderProgram* shader) override {
        // The unchecked cast holds only while each shader given to this factory was made by its
        // own CreateShader. The same goes for the models below.
        recorder.Add("shader up " + static_cast<FakeShader*>(shader)->id);
    }
    void ReleaseShader(Render::ShaderProgram* shader) override {
        recorder.Add("shader down " + static_cast<FakeShader*>(shader)->id);
    }
    void UploadModelAnimation(Render::ModelAnimation* model) override {
        recorder.Add("model up " + static_cast<FakeModel*>(model)->id);
    }
    void ReleaseModelAnimation(Render::ModelAnimation* model) override {
        recorder.Add("model down " + static_cast<FakeModel*>(model)->id);
    }
};

// AddSample fills this by position, so the fields must keep the order of its parameters. Swapping
// two of the same type, such as mode and mix, would still compile and mix up the values.
struct SampleCall {
    std::string id, path;
    int mode, mix;
    float volumeFactor;
    std::string group;
    int volumeKind;
    float pan;
    bool pausable;
};

// Samples are kept with all their arguments in "added", while group calls become events in a
// recorder separate from the factory's.
class RecordingSamples : public Core::SampleGroups {
public:
    void AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                   const std::string& group, int volumeKind, float pan, bool pausable) override {
        added.push_back({id, path, mode, mix, volumeFactor, group, volumeKind, pan, pausable});
    }
    void UploadSampleGroup(const std::string& group) override { recorder.Add("samples up " + group); }
    void ReleaseSampleGroup(const std::string& group) override { recorder.Add("samples down " + group); }

    std::vector<SampleCall> added;
    Recorder recorder;
};

// A manager of the test's own with the recording factory and sound system.
struct ManagerWithFakes {
    // The manager is built before the two fakes because it is declared first, so they can only be
    // handed over in the body.
    ManagerWithFakes()
        : factory(std::make_shared<RecordingFactory>()), samples(std::make_shared<RecordingSamples>()) {
        manager.SetFactory(factory);
        manager.SetSampleGroups(samples);
    }
    Core::ResourceManagerImpl manager;
    std::shared_ptr<RecordingFactory> factory;
    std::shared_ptr<RecordingSamples> samples;
    // Stays with the first factory, even after a test gives the manager another one.
    Recorder& events() { return factory->recorder; }
};

// Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at the
// end of its statement, so the file is complete before the path is returned.
inline std::string WriteText(const testsupport::TempFolder& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace resourcetest
