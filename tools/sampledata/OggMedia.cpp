/*
 * Encodes synthetic tones and single-colour video frames into Ogg files held in strings, and
 * builds damaged or unusual variants of them. EncodeVorbis and EncodeTheora turn a spec into
 * StreamPages, where header pages are kept apart from data pages stamped with a time. Multiplex
 * then joins one or more such streams into a file. The serial numbers are fixed and must differ
 * between streams that share a file.
 */
#include "sampledata/OggMedia.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace SampleData {

namespace {

// A finished Ogg page with its time in seconds, which Multiplex uses to interleave streams.
struct Page {
    std::string bytes;
    double time = 0.0;
};

// One logical stream. Multiplex reads headers.front() without a check, so headers must hold at
// least one entry, even an empty one.
struct StreamPages {
    std::vector<Page> headers;  // headers[0] is the beginning-of-stream page
    std::vector<Page> data;
};

// Copies the page, since libogg's pointers refer to the stream's own buffers and are good only
// until its next use.
std::string PageBytes(const ogg_page& page) {
    std::string bytes(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
    return bytes;
}

// Flushing, unlike ogg_stream_pageout, also emits pages that aren't full, so the next packet
// starts on a new page.
void FlushTo(ogg_stream_state& stream, std::vector<Page>& pages, double time) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) pages.push_back({PageBytes(page), time});
}

// Submits a header packet, patched when asked.
void PutPacket(ogg_stream_state& stream, ogg_packet packet, const std::function<void(std::string&)>& patch) {
    std::string copy;
    if (patch) {
        copy.assign(reinterpret_cast<const char*>(packet.packet), std::size_t(packet.bytes));
        patch(copy);
        packet.packet = reinterpret_cast<unsigned char*>(copy.data());
        // A patch may change the length, so the size is taken again. The copy may die with this
        // call because ogg_stream_packetin copies the data.
        packet.bytes = long(copy.size());
    }
    ogg_stream_packetin(&stream, &packet);
}

StreamPages EncodeVorbis(const ToneSpec& tone, int serial, bool corruptComment) {
    StreamPages out;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, tone.channels, tone.rate, 0.3f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet id, commentPacket, code;
    vorbis_analysis_headerout(&dsp, &comment, &id, &commentPacket, &code);
    PutPacket(stream, id, tone.patchIdHeader);
    // Vorbis in Ogg wants the identification header alone on the first page, so it is flushed
    // before the other two are submitted.
    FlushTo(stream, out.headers, 0.0);
    std::function<void(std::string&)> breakComment;
    // Byte 0 is the packet type, so this turns "vorbis" into "xorbis". The page checksum is
    // computed later, which leaves the page itself valid.
    if (corruptComment) breakComment = [](std::string& p) { p[1] = 'x'; };  // "vorbis" magic
    PutPacket(stream, commentPacket, breakComment);
    ogg_stream_packetin(&stream, &code);
    // Audio has to begin on a fresh page after the headers.
    FlushTo(stream, out.headers, 0.0);

    const long total = std::lround(tone.seconds * tone.rate);
    const double pi = 3.14159265358979323846;
    long written = 0;
    bool ended = false;
    uint32_t noiseState = 12345;
    while (!ended) {
        // Feeds up to 1024 samples per channel at a time. One second at 22050 makes 21 full blocks
        // and one of 546; after that the count is 0.
        const long count = std::min<long>(1024, total - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (long i = 0; i < count; ++i) {
                // The phase comes from the position in the whole tone, not in the block, so the
                // wave runs on smoothly across blocks.
                const float value =
                    tone.amplitude * float(std::sin(2.0 * pi * tone.frequency * double(written + i) / tone.rate));
                for (int c = 0; c < tone.channels; ++c) {
                    noiseState = noiseState * 1664525u + 1013904223u;
                    // The upper 24 bits of the state are scaled to -1..1. The state advances for
                    // each channel, so the noise differs between channels while the tone is the
                    // same. The fixed seed repeats the same noise on each call.
                    buffer[c][i] = value + tone.noise * (float(noiseState >> 8) / float(1 << 24) * 2.0f - 1.0f);
                }
            }
            vorbis_analysis_wrote(&dsp, int(count));
            written += count;
        } else {
            // Writing zero samples tells the encoder that the input has ended. It then hands out
            // the remaining blocks, and the page with the end-of-stream flag stops the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) > 0) {
                    // The granule position marks the end of the last packet completed on the page,
                    // so the time is an end time.
                    out.data.push_back({PageBytes(page), vorbis_granule_time(&dsp, ogg_page_granulepos(&page))});
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // The info goes last because the encoder state still refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Integer conversion to limited-range video levels: black gives 16 and white 235. Pure red gives
// 16 + 16958 / 256 = 82.
uint8_t ToLuma(const Rgb& c) { return uint8_t(std::clamp(16 + (66 * c.r + 129 * c.g + 25 * c.b + 128) / 256, 0, 255)); }
// The weights sum to zero here and in ToCr, so any grey gives 128. Division truncates towards
// zero: red gives 128 - 37 = 91.
uint8_t ToCb(const Rgb& c) { return uint8_t(std::clamp(128 + (-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256, 0, 255)); }
uint8_t ToCr(const Rgb& c) { return uint8_t(std::clamp(128 + (112 * c.r - 94 * c.g - 18 * c.b + 128) / 256, 0, 255)); }

StreamPages EncodeTheora(const ClipSpec& clip, int serial) {
    StreamPages out;
    th_info info;
    th_info_init(&info);
    // Theora codes frames in multiples of 16, so 50 is rounded up to 64 and 48 stays. A size given
    // in the spec is used as it is; it must be such a multiple and no smaller than the picture, or
    // the unsigned offsets below wrap.
    info.frame_width = unsigned(clip.frameWidth > 0 ? clip.frameWidth : (clip.width + 15) & ~15);
    info.frame_height = unsigned(clip.frameHeight > 0 ? clip.frameHeight : (clip.height + 15) & ~15);
    info.pic_width = unsigned(clip.width);
    info.pic_height = unsigned(clip.height);
    // Centres the picture and rounds the offset down to an even number, as a chroma sample covers
    // two pixels each way. A width of 106 in a frame of 112 gives 3, then 2.
    info.pic_x = ((info.frame_width - info.pic_width) / 2) & ~1u;
    info.pic_y = ((info.frame_height - info.pic_height) / 2) & ~1u;
    info.fps_numerator = unsigned(clip.fpsNumerator);
    info.fps_denominator = unsigned(clip.fpsDenominator);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // A target of 0 selects constant quality, on a scale from 0 to 63.
    info.target_bitrate = 0;
    info.quality = 40;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        // The patch applies to the identification header, which gets the first page to itself; the
        // later headers share the pages flushed after the loop.
        PutPacket(stream, packet, first ? clip.patchIdHeader : nullptr);
        if (first) FlushTo(stream, out.headers, 0.0);
        first = false;
    }
    FlushTo(stream, out.headers, 0.0);

    const int w = int(info.frame_width), h = int(info.frame_height);
    // The buffers cover the coded frame, not just the picture, with chroma halved both ways: 64 x
    // 48 needs 3072 luma bytes and 768 for each chroma plane.
    std::vector<uint8_t> y(std::size_t(w) * h), u(std::size_t(w / 2) * (h / 2)), v(u.size());
    th_ycbcr_buffer planes;
    planes[0] = {w, h, w, y.data()};
    planes[1] = {w / 2, h / 2, w / 2, u.data()};
    planes[2] = {w / 2, h / 2, w / 2, v.data()};
    for (int frame = 0; frame < clip.frames; ++frame) {
        const Rgb colour = clip.colour(frame);
        std::fill(y.begin(), y.end(), ToLuma(colour));
        std::fill(u.begin(), u.end(), ToCb(colour));
        std::fill(v.begin(), v.end(), ToCr(colour));
        th_encode_ycbcr_in(encoder, planes);
        const bool last = frame + 1 == clip.frames;
        // The encoder must be told of the last frame while its packets are fetched, as this sets
        // the end-of-stream mark. With no frames the stream consists of headers alone.
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page) > 0)
                out.data.push_back({PageBytes(page), th_granule_time(encoder, ogg_page_granulepos(&page))});
        }
    }
    ogg_page page;
    // Collects packets that ogg_stream_pageout may still hold back for a fuller page.
    while (ogg_stream_flush(&stream, &page) > 0)
        out.data.push_back({PageBytes(page), th_granule_time(encoder, ogg_page_granulepos(&page))});
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

// Beginning pages first, then the other header pages, then data pages in time order.
std::string Multiplex(const std::vector<StreamPages>& streams) {
    std::string file;
    // Ogg requires the beginning pages of streams multiplexed together to stand before any other
    // page.
    for (const StreamPages& s : streams) file += s.headers.front().bytes;
    for (const StreamPages& s : streams)
        for (std::size_t i = 1; i < s.headers.size(); ++i) file += s.headers[i].bytes;
    std::vector<std::size_t> next(streams.size(), 0);
    for (;;) {
        int pick = -1;
        // Picks the earliest unwritten page among the streams; on equal times the earlier stream
        // wins. Data pages ending at 0.5 and 1.0 in stream 0, and 0.4 and 1.0 in stream 1, come
        // out as 0.4, 0.5, then 1.0 of stream 0 and 1.0 of stream 1.
        for (std::size_t i = 0; i < streams.size(); ++i)
            if (next[i] < streams[i].data.size() &&
                (pick < 0 || streams[i].data[next[i]].time < streams[pick].data[next[pick]].time))
                pick = int(i);
        if (pick < 0) break;
        file += streams[pick].data[next[pick]++].bytes;
    }
    return file;
}

}  // namespace

std::string EncodeVorbisTone(const ToneSpec& tone) { return Multiplex({EncodeVorbis(tone, 0x1001, false)}); }

std::string EncodeTheoraClip(const ClipSpec& clip) {
    std::vector<StreamPages> streams{EncodeTheora(clip, 0x2002)};
    if (clip.withSound) streams.push_back(EncodeVorbis(clip.sound, 0x1001, false));
    return Multiplex(streams);
}

std::string CutInsideHeaders(const std::string& oggFile) {
    // The second page holds the rest of the headers: end halfway into it.
    const std::size_t second = oggFile.find("OggS", 4);
    const std::size_t third = second == std::string::npos ? std::string::npos : oggFile.find("OggS", second + 4);
    const std::size_t end = third == std::string::npos ? oggFile.size() : third;
    // With marks at 58 and 4000 the file ends after 58 + 1971 = 2029 bytes. Without a second page
    // half of the input is kept.
    return oggFile.substr(0, second == std::string::npos ? oggFile.size() / 2 : second + (end - second) / 2);
}

std::string VorbisWithCorruptHeader(const ToneSpec& tone) { return Multiplex({EncodeVorbis(tone, 0x1001, true)}); }

std::string UnknownStreamOnly() {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x3003);
    std::string file;
    for (int i = 0; i < 4; ++i) {
        std::string body = "\x7funknown packet " + std::to_string(i);
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(body.data());
        packet.bytes = long(body.size());
        packet.b_o_s = i == 0;
        packet.e_o_s = i == 3;
        packet.granulepos = i;
        packet.packetno = i;
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) > 0) file += PageBytes(page);
    }
    ogg_stream_clear(&stream);
    return file;
}

std::string VorbisWithLateSecondStream(const ToneSpec& first, const ToneSpec& second) {
    StreamPages a = EncodeVorbis(first, 0x1001, false);
    StreamPages b = EncodeVorbis(second, 0x4004, false);
    std::string file;
    for (const Page& p : a.headers) file += p.bytes;
    // This page between the two sets of headers is what makes the second stream late.
    if (!a.data.empty()) file += a.data.front().bytes;
    for (const Page& p : b.headers) file += p.bytes;
    StreamPages restA;
    restA.headers.push_back({std::string(), 0.0});
    // Leaves out the page written above; an empty stream has none to skip.
    restA.data.assign(a.data.begin() + (a.data.empty() ? 0 : 1), a.data.end());
    StreamPages restB;
    restB.headers.push_back({std::string(), 0.0});
    restB.data = b.data;
    return file + Multiplex({restA, restB});
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test so that it happens even after a short write. It can also
    // fail itself, when buffered data can't be written out.
    return std::fclose(file) == 0 && ok;
}

}  // namespace SampleData
