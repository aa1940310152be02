#pragma once
// Encoders for the picture kinds the engine reads, used by the sample-data
// tool and by tests that need picture files. Pictures are given top row
// first, as 0xAARRGGBB values; every encoder returns the file's bytes.

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

using Bytes = std::vector<unsigned char>;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // row-major, top row first

    Picture() = default;
    Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), argb(std::size_t(w) * std::size_t(h), fill) {}
    uint32_t& At(int x, int y) { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    uint32_t At(int x, int y) const { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// 8-bit RGBA.
Bytes EncodePng(const Picture& picture);

// Any libpng layout: samples packed per row as the colour type and bit depth
// want them (16-bit samples big-endian), rows top first. A palette is RGB
// triples; transparency is the tRNS chunk's bytes; gamma 0 writes no gAMA.
struct RawPng {
    int width = 0;
    int height = 0;
    int colorType = 0;
    int bitDepth = 8;
    Bytes samples;
    Bytes palette;
    Bytes transparency;
    double gamma = 0.0;
};
Bytes EncodePng(const RawPng& raw);

// Baseline JPEG of the colour (alpha dropped), or with grey set of the alpha
// channel as a one-component picture: the alpha companion of a pair.
Bytes EncodeJpeg(const Picture& picture, int quality = 90, bool alphaAsGrey = false);

// Uncompressed (type 2) or run-length (type 10) TGA of depth 24 or 32, or
// grey (type 3) of depth 8 from the green channel; bottom-left origin.
Bytes EncodeTga(const Picture& picture, int depth, bool runLength);

// A DDS of DXT1 blocks, each level one solid colour (levelColours[level],
// the last repeated). The FourCC written may be replaced to make files the
// engine must refuse.
Bytes EncodeSolidDxt1Dds(int width, int height, int mipCount, const std::vector<uint32_t>& levelColours,
                         const std::string& fourCC = "DXT1");
// An uncompressed 32-bit volume DDS: depth slices of width x height, the
// value of voxel (x, y, z) from the function as ARGB.
Bytes EncodeVolumeDds(int width, int height, int depth, const std::function<uint32_t(int, int, int)>& voxel);
// Bytes of level l of a DXT1 chain of that size.
std::size_t Dxt1LevelBytes(int width, int height, int level);

// The bare hit mask: rows bottom-up, (width + 7) / 8 bytes per row, bit
// (x mod 8) of byte x / 8 set where alpha >= alphaLimit.
Bytes EncodeAlphaMap(const Picture& picture, int alphaLimit = 1);

// Writes the bytes through a temporary file renamed over the target, so a
// reader never sees half a file. False when it fails.
bool SaveBytes(const std::string& path, const Bytes& bytes);

struct FileBytes {
    std::string path;
    Bytes bytes;
};
// SaveBytes for each, an empty encoding counting as a failure, each failure
// named on stderr. Returns the number of files that failed.
int SaveFiles(const std::vector<FileBytes>& files);

}  // namespace sampledata
