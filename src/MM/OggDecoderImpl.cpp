/*
 * Splits an Ogg stream into pages and packets with libogg and decodes its Theora pictures and
 * Vorbis sound. Open finds the streams, reads their headers, checks the values and only then
 * creates the decoders. After that, Step reads input, files the pages by stream and decodes until
 * one sound chunk and one picture wait. GetAudioData and GetVideoFrame take these away and so let
 * decoding go on, which leaves the pace to the caller. The header counts tell throughout which
 * streams exist.
 */
#include "MM/OggDecoderImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/FileStream.h"
#include "foundation/Timer.h"

namespace MM {

// The last clock reading in milliseconds. It is static, so GetTime measures a gap from the latest
// reading of whichever decoder asked last.
std::atomic<int64_t> OggDecoderImpl::previousReading_{0};

namespace {

constexpr int kMaxChannels = 8;
constexpr long kMaxRate = 192000;
constexpr unsigned kMaxPicture = 4096;
// A coded frame is the picture rounded up to whole 16-pixel blocks.
constexpr unsigned kMaxFrame = kMaxPicture + 16;

const char kTheoraCorrupt[] = "Error parsing Theora stream headers; corrupt stream?\n";
const char kVorbisCorrupt[] = "Error parsing Vorbis stream headers; corrupt stream?\n";

// The length is tested first so that a short packet is not read past its end. The seventh
// character of name is only its terminator.
bool HasMagic(const ogg_packet& packet, unsigned char type, const char (&name)[7]) {
    return packet.bytes >= 7 && packet.packet[0] == type && std::memcmp(packet.packet + 1, name, 6) == 0;
}

}  // namespace

std::unique_ptr<OggDecoder> CreateOggDecoder(bool allowFrameDrop, bool readWholeFile) {
    return std::make_unique<OggDecoderImpl>(allowFrameDrop, readWholeFile);
}

OggDecoderImpl::OggDecoderImpl(bool allowFrameDrop, bool readWholeFile)
    : OggDecoder(allowFrameDrop, readWholeFile) {}

OggDecoderImpl::~OggDecoderImpl() {
    Release();
    if (ownedStream_) ownedStream_->Close();
}

// Can run after a half-finished Open and more than once, since each group is guarded by a pointer,
// a flag or a count that is reset afterwards. The Vorbis block and synthesis state go before the
// info structure they refer to.
void OggDecoderImpl::Release() {
    if (theoraDecoder_ != nullptr) th_decode_free(theoraDecoder_);
    theoraDecoder_ = nullptr;
    if (theoraSetup_ != nullptr) th_setup_free(theoraSetup_);
    theoraSetup_ = nullptr;
    if (vorbisSynthesisReady_) {
        vorbis_block_clear(&vorbisBlock_);
        vorbis_dsp_clear(&vorbisDsp_);
        vorbisSynthesisReady_ = false;
    }
    if (theoraHeaders_ > 0) ogg_stream_clear(&theoraStream_);
    if (vorbisHeaders_ > 0) ogg_stream_clear(&vorbisStream_);
    theoraHeaders_ = 0;
    vorbisHeaders_ = 0;
    if (codecInfoReady_) {
        th_comment_clear(&theoraComment_);
        th_info_clear(&theoraInfo_);
        vorbis_comment_clear(&vorbisComment_);
        vorbis_info_clear(&vorbisInfo_);
        codecInfoReady_ = false;
    }
    if (syncReady_) ogg_sync_clear(&sync_);
    syncReady_ = false;
    audioChunk_.clear();
    audioChunk_.shrink_to_fit();
}

bool OggDecoderImpl::OpenFile(const std::string& path) {
    ownedStream_ = std::make_unique<FileStream>(readWholeFile_ ? 1 : 0);
    ownedStream_->Open(path);
    path_ = path;
    return Open(*ownedStream_);
}

int OggDecoderImpl::ReadBlock() {
    char* buffer = ogg_sync_buffer(&sync_, kBlockSize);
    const std::size_t count = buffer != nullptr ? stream_->Read(buffer, kBlockSize) : 0;
    ogg_sync_wrote(&sync_, long(count));
    // The end can be noted together with a positive count, so the bytes of the last block still
    // have to be used.
    if (count == 0 || stream_->IsEof()) inputEnded_ = true;
    return int(count);
}

void OggDecoderImpl::FilePage(ogg_page& page) {
    // Each stream state takes only the pages of its own serial number.
    if (theoraHeaders_ > 0) ogg_stream_pagein(&theoraStream_, &page);
    if (vorbisHeaders_ > 0) ogg_stream_pagein(&vorbisStream_, &page);
}

bool OggDecoderImpl::Open(FileStream& stream) {
    Release();
    stream_ = &stream;
    finished_ = false;
    decodedPictures_ = droppedPictures_ = 0;
    playbackBegun_ = false;
    pictureReady_ = audioReady_ = false;
    audioFill_ = 0;
    pictureGranule_ = -1;
    inputEnded_ = false;
    if (!stream.IsOpen()) return false;

    ogg_sync_init(&sync_);
    syncReady_ = true;
    th_info_init(&theoraInfo_);
    th_comment_init(&theoraComment_);
    vorbis_info_init(&vorbisInfo_);
    vorbis_comment_init(&vorbisComment_);
    codecInfoReady_ = true;

    // Each stage relies on the one before: FindStreams sets the counts and CompleteHeaders fills
    // the info. On failure Release zeroes the counts, so HasVideo and HasAudio answer false.
    if (!FindStreams() || !CompleteHeaders() || !CheckHeaderValues()) {
        Release();
        return false;
    }

    if (theoraHeaders_ > 0) {
        theoraDecoder_ = th_decode_alloc(&theoraInfo_, theoraSetup_);
        if (theoraDecoder_ == nullptr) {
            std::fputs(kTheoraCorrupt, stderr);
            Release();
            return false;
        }
        th_decode_ctl(theoraDecoder_, TH_DECCTL_GET_PPLEVEL_MAX, &ppLevelMax_, sizeof ppLevelMax_);
        ppLevel_ = ppLevelMax_;
        th_decode_ctl(theoraDecoder_, TH_DECCTL_SET_PPLEVEL, &ppLevel_, sizeof ppLevel_);
        ppIncrement_ = 0;
    } else {
        // codecInfoReady_ stays true and Release will clear these structures again, so they are
        // initialised anew after being cleared.
        th_comment_clear(&theoraComment_);
        th_info_clear(&theoraInfo_);
        th_info_init(&theoraInfo_);
        th_comment_init(&theoraComment_);
    }
    if (theoraSetup_ != nullptr) th_setup_free(theoraSetup_);
    theoraSetup_ = nullptr;

    if (vorbisHeaders_ > 0) {
        vorbis_synthesis_init(&vorbisDsp_, &vorbisInfo_);
        vorbis_block_init(&vorbisDsp_, &vorbisBlock_);
        vorbisSynthesisReady_ = true;
    } else {
        vorbis_comment_clear(&vorbisComment_);
        vorbis_info_clear(&vorbisInfo_);
        vorbis_info_init(&vorbisInfo_);
        vorbis_comment_init(&vorbisComment_);
    }
    Describe();
    // Room for one second of 16-bit sound: stereo at 44100 Hz gives 2 * 44100 * 2 = 176400 bytes.
    // This is a whole number of sample frames, so a chunk can fill up exactly.
    if (vorbisHeaders_ > 0) audioChunk_.assign(std::size_t(vorbisInfo_.channels) * vorbisInfo_.rate * 2, 0);
    playbackBegun_ = false;
    return true;
}

// Keeps the first stream of each kind. In an Ogg file the beginning pages of all streams come
// before any other page, so the first page without that mark ends the search. True means that Ogg
// pages were found, not that a known stream was.
bool OggDecoderImpl::FindStreams() {
    bool anyPage = false;
    while (ReadBlock() > 0) {
        while (ogg_sync_pageout(&sync_, &page_) > 0) {
            anyPage = true;
            if (!ogg_page_bos(&page_)) {
                // This page has already left sync_, so it is filed now or its packets would be
                // lost.
                FilePage(page_);  // every stream has begun
                return true;
            }
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&page_));
            ogg_stream_pagein(&trial, &page_);
            const bool hasPacket = ogg_stream_packetout(&trial, &packet_) == 1;
            if (hasPacket && theoraHeaders_ == 0 &&
                th_decode_headerin(&theoraInfo_, &theoraComment_, &theoraSetup_, &packet_) > 0) {
                // The struct copy hands the trial state's storage to the member, so trial must not
                // be cleared on this path.
                theoraStream_ = trial;
                theoraHeaders_ = 1;
            } else if (hasPacket && vorbisHeaders_ == 0 &&
                       vorbis_synthesis_headerin(&vorbisInfo_, &vorbisComment_, &packet_) == 0) {
                vorbisStream_ = trial;
                vorbisHeaders_ = 1;
            } else {
                // The packet lies in the trial state's storage: look before clearing it.
                const bool theoraNamed = hasPacket && theoraHeaders_ == 0 && HasMagic(packet_, 0x80, "theora");
                const bool vorbisNamed = hasPacket && vorbisHeaders_ == 0 && HasMagic(packet_, 0x01, "vorbis");
                ogg_stream_clear(&trial);
                // A stream that names itself Theora or Vorbis but whose first header is refused is a
                // damaged file, not an unknown stream.
                if (theoraNamed) {
                    std::fputs(kTheoraCorrupt, stderr);
                    return false;
                }
                if (vorbisNamed) {
                    std::fputs(kVorbisCorrupt, stderr);
                    return false;
                }
            }
        }
    }
    // Not an Ogg file at all (an Ogg file with only unknown streams is fine).
    return anyPage;
}

// Both codecs have three header packets, the first of them read in FindStreams. Filed packets are
// used up first, then buffered pages, and only then is another block read.
bool OggDecoderImpl::CompleteHeaders() {
    while ((theoraHeaders_ > 0 && theoraHeaders_ < 3) || (vorbisHeaders_ > 0 && vorbisHeaders_ < 3)) {
        int result;
        while (theoraHeaders_ > 0 && theoraHeaders_ < 3 &&
               (result = ogg_stream_packetout(&theoraStream_, &packet_)) != 0) {
            if (result < 0 || th_decode_headerin(&theoraInfo_, &theoraComment_, &theoraSetup_, &packet_) <= 0) {
                std::fputs(kTheoraCorrupt, stderr);
                return false;
            }
            ++theoraHeaders_;
        }
        while (vorbisHeaders_ > 0 && vorbisHeaders_ < 3 &&
               (result = ogg_stream_packetout(&vorbisStream_, &packet_)) != 0) {
            if (result < 0 || vorbis_synthesis_headerin(&vorbisInfo_, &vorbisComment_, &packet_) != 0) {
                std::fputs(kVorbisCorrupt, stderr);
                return false;
            }
            ++vorbisHeaders_;
        }
        // Without this second test, a file that ends right after its last header would go on to
        // ask for another page and fail.
        if (!((theoraHeaders_ > 0 && theoraHeaders_ < 3) || (vorbisHeaders_ > 0 && vorbisHeaders_ < 3))) break;
        if (ogg_sync_pageout(&sync_, &page_) > 0) {
            FilePage(page_);
        } else if (ReadBlock() == 0) {
            std::fputs("End of file while searching for codec headers.\n", stderr);
            return false;
        }
    }
    return true;
}

// Runs before anything is sized from the headers. The frame rate parts, the channels and the
// sample rate serve as divisors later, so none may be 0.
bool OggDecoderImpl::CheckHeaderValues() {
    if (theoraHeaders_ > 0) {
        const th_info& t = theoraInfo_;
        // The picture must lie inside the coded frame, because its offset is used to index the
        // planes. A 1080-line picture in a 1088-line frame passes with pic_y 8 (8 + 1080 = 1088)
        // and fails with 9.
        const bool pictureFits = t.pic_width >= 1 && t.pic_height >= 1 && t.pic_width <= kMaxPicture &&
                                 t.pic_height <= kMaxPicture && t.frame_width <= kMaxFrame &&
                                 t.frame_height <= kMaxFrame && t.pic_x + t.pic_width <= t.frame_width &&
                                 t.pic_y + t.pic_height <= t.frame_height;
        if (!pictureFits || t.fps_numerator == 0 || t.fps_denominator == 0) {
            std::fputs(kTheoraCorrupt, stderr);
            return false;
        }
    }
    if (vorbisHeaders_ > 0) {
        const vorbis_info& v = vorbisInfo_;
        if (v.channels < 1 || v.channels > kMaxChannels || v.rate < 1 || v.rate > kMaxRate) {
            std::fputs(kVorbisCorrupt, stderr);
            return false;
        }
    }
    return true;
}

void OggDecoderImpl::Describe() const {
    if (theoraHeaders_ > 0) {
        const th_info& t = theoraInfo_;
        std::printf("Ogg logical stream %lx is Theora %dx%d %.02f fps", static_cast<long>(theoraStream_.serialno),
                    int(t.frame_width), int(t.frame_height), double(t.fps_numerator) / t.fps_denominator);
        switch (t.pixel_fmt) {
            case TH_PF_420: std::printf(" 4:2:0 video\n"); break;
            case TH_PF_422: std::printf(" 4:2:2 video\n"); break;
            case TH_PF_444: std::printf(" 4:4:4 video\n"); break;
            default: std::printf(" video\n  (UNKNOWN Chroma sampling!)\n"); break;
        }
        if (t.pic_width != t.frame_width || t.pic_height != t.frame_height)
            std::printf("  Frame content is %dx%d with offset (%d,%d).\n", int(t.pic_width), int(t.pic_height),
                        int(t.pic_x), int(t.pic_y));
        switch (t.colorspace) {
            case TH_CS_UNSPECIFIED: break;
            case TH_CS_ITU_REC_470M: std::printf("  encoder specified ITU Rec 470M (NTSC) color.\n"); break;
            case TH_CS_ITU_REC_470BG: std::printf("  encoder specified ITU Rec 470BG (PAL) color.\n"); break;
            default: std::printf("warning: encoder specified unknown colorspace (%d).\n", int(t.colorspace)); break;
        }
        const th_comment& c = theoraComment_;
        std::printf("Encoded by %s\n", c.vendor != nullptr ? c.vendor : "");
        if (c.comments > 0) {
            std::printf("theora comment header:\n");
            for (int i = 0; i < c.comments; ++i)
                if (c.user_comments[i] != nullptr)
                    std::printf("\t%.*s\n", c.comment_lengths[i], c.user_comments[i]);
        }
    }
    if (vorbisHeaders_ > 0)
        std::printf("Ogg logical stream %lx is Vorbis %d channel %ld Hz audio.\n",
                    static_cast<long>(vorbisStream_.serialno), vorbisInfo_.channels, static_cast<long>(vorbisInfo_.rate));
    std::fflush(stdout);
}

void OggDecoderImpl::GetVideoInfo(int& width, int& height, int& offsetX, int& offsetY) const {
    width = height = offsetX = offsetY = 0;
    if (!HasVideo()) return;
    width = int(theoraInfo_.pic_width);
    height = int(theoraInfo_.pic_height);
    offsetX = int(theoraInfo_.pic_x);
    offsetY = int(theoraInfo_.pic_y);
}

void OggDecoderImpl::GetAudioInfo(int& channels, int& rate, int& bits) const {
    channels = rate = bits = 0;
    if (!HasAudio()) return;
    channels = vorbisInfo_.channels;
    rate = int(vorbisInfo_.rate);
    bits = 16;
}

bool OggDecoderImpl::IsAudioDrained() const { return (!HasAudio() || !audioReady_) && inputEnded_; }

bool OggDecoderImpl::IsVideoDrained() const { return (!HasVideo() || !pictureReady_) && inputEnded_; }

void OggDecoderImpl::ReadData() {
    if (!syncReady_) return;
    // Nothing is read while every present stream has something waiting, so an
    // untaken chunk holds the input back instead of piling pages up.
    const bool videoWaiting = !HasVideo() || pictureReady_;
    const bool audioWaiting = !HasAudio() || audioReady_;
    // The last condition keeps reading alive in a file with neither codec; otherwise inputEnded_
    // could stay false and the file would never finish.
    if (videoWaiting && audioWaiting && (HasVideo() || HasAudio())) return;
    if (!inputEnded_) ReadBlock();
    while (ogg_sync_pageout(&sync_, &page_) > 0) FilePage(page_);
}

bool OggDecoderImpl::Step() {
    if (!syncReady_) return false;
    ReadData();
    DecodeAudio();
    DecodeVideo();
    // Tested after decoding, so packets left from the last block have had their chance. An untaken
    // chunk or picture keeps this false.
    finished_ = (!HasVideo() || !pictureReady_) && (!HasAudio() || !audioReady_) && inputEnded_;
    if (playbackBegun_ && (audioReady_ || !HasAudio()) && HasVideo() && pictureReady_) {
        // Adjusts post-processing to the time in hand. At 25 fps a frame lasts 0.04 s: a picture
        // more than 0.01 s early raises the level by one, and one less than 0.002 s early lowers
        // it, within 0 and the maximum.
        const double frame = double(theoraInfo_.fps_denominator) / theoraInfo_.fps_numerator;
        const double ahead = pictureTime_ - GetTime();
        if (ahead > 0.25 * frame)
            ppIncrement_ = ppLevel_ < ppLevelMax_ ? 1 : 0;
        else if (ahead < 0.05 * frame)
            ppIncrement_ = ppLevel_ > 0 ? -1 : 0;
    }
    // Playback begins when each present stream has something ready, and stays on until the next
    // Open. The end of input starts it too, or a stream without output would block the other one.
    if (((!HasVideo() || pictureReady_) && (!HasAudio() || audioReady_)) || inputEnded_) playbackBegun_ = true;
    return playbackBegun_;
}

// Samples still inside the synthesis are taken before another packet is fed in. The loop ends with
// a full chunk or when packets run out.
void OggDecoderImpl::DecodeAudio() {
    while (vorbisSynthesisReady_ && !audioReady_) {
        float** pcm = nullptr;
        const int decoded = vorbis_synthesis_pcmout(&vorbisDsp_, &pcm);
        if (decoded <= 0) {
            if (ogg_stream_packetout(&vorbisStream_, &packet_) > 0) {
                if (vorbis_synthesis(&vorbisBlock_, &packet_) == 0) vorbis_synthesis_blockin(&vorbisDsp_, &vorbisBlock_);
                continue;
            }
            // With no packet to be had, a part-filled chunk is handed out as it is, so it can be
            // shorter than a second and the tail of the sound is not lost.
            if (audioFill_ > 0) audioReady_ = true;
            return;
        }
        const int channels = vorbisInfo_.channels;
        // Counted in sample frames. A stereo chunk with 400 bytes free has room for 400 / 2 / 2 =
        // 100; of 1024 decoded frames the other 924 stay in the synthesis, because
        // vorbis_synthesis_read is told only of those used.
        const int room = (int(audioChunk_.size()) - audioFill_) / 2 / channels;
        const int used = std::min(room, decoded);
        auto* out = reinterpret_cast<int16_t*>(audioChunk_.data() + audioFill_);
        for (int i = 0; i < used; ++i)
            for (int c = 0; c < channels; ++c) {
                // Decoded samples can go past 1.0: 1.5 becomes 49150, which does not fit in 16
                // bits and is clamped to 32767.
                const int value = static_cast<int>(pcm[c][i] * 32767.0f);
                *out++ = static_cast<int16_t>(std::clamp(value, -32768, 32767));
            }
        vorbis_synthesis_read(&vorbisDsp_, used);
        audioFill_ += used * channels * 2;
        if (audioFill_ >= int(audioChunk_.size())) audioReady_ = true;
        // granulepos marks the end of what was decoded, so the frames not copied are taken off:
        // 10000 - 1024 + 100 = 9076. While it is unknown it is negative, and the copied frames are
        // just counted on.
        if (vorbisDsp_.granulepos >= 0)
            audioGranule_ = vorbisDsp_.granulepos - decoded + used;
        else
            audioGranule_ += used;
    }
}

// A late picture is decoded even if it is then dropped, since later pictures are predicted from
// it; dropping only means that it never becomes ready.
void OggDecoderImpl::DecodeVideo() {
    while (theoraDecoder_ != nullptr && !pictureReady_) {
        if (ogg_stream_packetout(&theoraStream_, &packet_) <= 0) return;
        if (ppIncrement_ != 0) {
            ppLevel_ += ppIncrement_;
            th_decode_ctl(theoraDecoder_, TH_DECCTL_SET_PPLEVEL, &ppLevel_, sizeof ppLevel_);
            ppIncrement_ = 0;
        }
        // Not every packet carries a position; where one does, the decoder's own count is brought
        // in line with it.
        if (packet_.granulepos >= 0)
            th_decode_ctl(theoraDecoder_, TH_DECCTL_SET_GRANPOS, &packet_.granulepos, sizeof packet_.granulepos);
        ogg_int64_t granule = 0;
        if (th_decode_packetin(theoraDecoder_, &packet_, &granule) < 0) continue;
        pictureGranule_ = granule;
        pictureTime_ = th_granule_time(theoraDecoder_, granule);
        ++decodedPictures_;
        if (GetTime() <= pictureTime_ || !allowFrameDrop_) {
            pictureReady_ = true;
        } else {
            ++droppedPictures_;
            ppIncrement_ = ppLevel_ > 0 ? -1 : 0;
        }
    }
}

const void* OggDecoderImpl::GetAudioData(int& length) {
    length = 0;
    if (!playbackBegun_ || !audioReady_) return nullptr;
    length = audioFill_;
    audioFill_ = 0;
    audioReady_ = false;
    return audioChunk_.data();
}

// Copies pointers, not pixels. The planes point into the Theora decoder's own buffers, so they
// hold only until it decodes another packet.
void OggDecoderImpl::FillPicture(const th_ycbcr_buffer& buffer) {
    for (int i = 0; i < 3; ++i) {
        picture_.planes[i].width = buffer[i].width;
        picture_.planes[i].height = buffer[i].height;
        picture_.planes[i].stride = buffer[i].stride;
        picture_.planes[i].data = buffer[i].data;
    }
}

// Clearing pictureReady_ is what lets DecodeVideo go on; a picture not yet due stays waiting.
const YuvPicture* OggDecoderImpl::GetVideoFrame() {
    if (!playbackBegun_ || !pictureReady_ || GetTime() < pictureTime_) return nullptr;
    th_ycbcr_buffer buffer;
    if (th_decode_ycbcr_out(theoraDecoder_, buffer) != 0) return nullptr;
    FillPicture(buffer);
    pictureReady_ = false;
    return &picture_;
}

const YuvPicture* OggDecoderImpl::GetCurrentFrame() {
    th_ycbcr_buffer buffer;
    if (theoraDecoder_ != nullptr && th_decode_ycbcr_out(theoraDecoder_, buffer) == 0) FillPicture(buffer);
    return &picture_;
}

// Whole seconds and the rest are converted apart, because a large counter times 1000 could
// overflow. 25000000 ticks at 10000000 per second give 2 * 1000 + 500 = 2500.
int64_t OggDecoderImpl::NowMilliseconds() {
    const int64_t ticks = Timer::ReadCounter();
    const int64_t frequency = Timer::CounterFrequency();
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

double OggDecoderImpl::GetTime() {
    const int64_t now = NowMilliseconds();
    int64_t previous;
    if (clockStart_ < 0) {
        clockStart_ = now;
        previous = now;
    } else {
        previous = previousReading_.load();
    }
    // Moving the start forward by the gap freezes the time across it. With clockStart_ 5000, a
    // last reading of 8000 and now 12000, the start becomes 9000 and the result is 3.0 s, as it
    // was at 8000.
    if (now - previous > 1000) clockStart_ += now - previous;
    previousReading_.store(now);
    currentTime_ = double(now - clockStart_) * 0.001;
    return currentTime_;
}

// Sets the clock so that GetTime gives the time of the first sample in the chunk. With
// audioGranule_ 44100 at 44100 Hz and 22050 frames in the chunk, the start lies 500 ms before now
// and the time is 0.5 s.
void OggDecoderImpl::SyncTimeToAudio() {
    if (!HasAudio()) return;
    const int64_t perChannel = audioFill_ / 2 / vorbisInfo_.channels;
    clockStart_ = NowMilliseconds() + (perChannel - audioGranule_) * 1000 / vorbisInfo_.rate;
}

}  // namespace MM
