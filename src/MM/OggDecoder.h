#pragma once
// Reader of Ogg files with a Theora picture stream, a Vorbis sound stream or
// both. One thread uses a decoder at a time.

#include <cstdint>
#include <memory>
#include <string>

class FileStream;

namespace MM {

// One decoded picture: luma at full size, the two chroma planes subsampled.
struct YuvPicture {
    struct Plane {
        int width = 0;
        int height = 0;
        int stride = 0;
        const unsigned char* data = nullptr;
    };
    Plane planes[3];
};

class OggDecoder {
public:
    virtual ~OggDecoder() = default;

    // Reads every codec header. The stream is not owned and must outlive the decoder.
    virtual bool Open(FileStream& stream) = 0;
    virtual bool OpenFile(const std::string& path) = 0;
    virtual bool HasVideo() const = 0;
    virtual bool HasAudio() const = 0;
    virtual void GetVideoInfo(int& width, int& height, int& offsetX, int& offsetY) const = 0;
    virtual void GetAudioInfo(int& channels, int& rate, int& bits) const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsAudioDrained() const = 0;
    virtual bool IsVideoDrained() const = 0;
    // One decoding step; true once playback has begun.
    virtual bool Step() = 0;
    // The ready sound chunk (16-bit interleaved), valid until the next step;
    // nullptr and 0 when none is ready.
    virtual const void* GetAudioData(int& length) = 0;
    // The picture whose time has come, or nullptr.
    virtual const YuvPicture* GetVideoFrame() = 0;
    virtual const YuvPicture* GetCurrentFrame() = 0;
    virtual void ReadData() = 0;
    virtual void DecodeVideo() = 0;
    virtual void DecodeAudio() = 0;

protected:
    OggDecoder(bool allowFrameDrop, bool readWholeFile)
        : allowFrameDrop_(allowFrameDrop), readWholeFile_(readWholeFile) {}

    bool allowFrameDrop_;
    bool readWholeFile_;
    double currentTime_ = 0.0;
    std::string path_;
};

std::unique_ptr<OggDecoder> CreateOggDecoder(bool allowFrameDrop, bool readWholeFile);

}  // namespace MM
