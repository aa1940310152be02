/*
 * Keeps in one object the libogg, Theora and Vorbis state, the chunk and picture that wait to be
 * taken, and the playback clock. The header counts and ready flags also record which C structures
 * hold something to free, so they must change together with those structures.
 */
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <atomic>
#include <memory>
#include <vector>

#include "MM/OggDecoder.h"

class FileStream;

namespace MM {

class OggDecoderImpl : public OggDecoder {
public:
    static constexpr int kBlockSize = 4096;

    OggDecoderImpl(bool allowFrameDrop, bool readWholeFile);
    ~OggDecoderImpl() override;

    bool Open(FileStream& stream) override;
    bool OpenFile(const std::string& path) override;
    bool HasVideo() const override { return theoraHeaders_ > 0; }
    bool HasAudio() const override { return vorbisHeaders_ > 0; }
    void GetVideoInfo(int& width, int& height, int& offsetX, int& offsetY) const override;
    void GetAudioInfo(int& channels, int& rate, int& bits) const override;
    bool IsFinished() const override { return finished_; }
    bool IsAudioDrained() const override;
    bool IsVideoDrained() const override;
    bool Step() override;
    const void* GetAudioData(int& length) override;
    const YuvPicture* GetVideoFrame() override;
    const YuvPicture* GetCurrentFrame() override;
    void ReadData() override;
    void DecodeVideo() override;
    void DecodeAudio() override;

    const std::string& GetPath() const { return path_; }
    // Seconds of playback: the counter's time since the start, with gaps of
    // more than one second between readings (pauses) left out.
    double GetTime();
    void SyncTimeToAudio();

    int GetPostProcessingLevel() const { return ppLevel_; }
    int GetPostProcessingMaximum() const { return ppLevelMax_; }
    int GetDecodedPictures() const { return decodedPictures_; }
    int GetDroppedPictures() const { return droppedPictures_; }

private:
    int ReadBlock();
    void FilePage(ogg_page& page);
    bool FindStreams();
    bool CompleteHeaders();
    bool CheckHeaderValues();
    void Describe() const;
    void Release();
    void FillPicture(const th_ycbcr_buffer& buffer);
    static int64_t NowMilliseconds();

    // Borrowed: the caller's stream, or ownedStream_ after OpenFile.
    FileStream* stream_ = nullptr;
    std::unique_ptr<FileStream> ownedStream_;

    ogg_sync_state sync_{};
    bool syncReady_ = false;
    // Points into the storage of sync_, so a page must be filed before the next one is asked for.
    ogg_page page_{};
    ogg_stream_state vorbisStream_{};
    ogg_stream_state theoraStream_{};
    ogg_packet packet_{};

    th_info theoraInfo_{};
    th_comment theoraComment_{};
    th_setup_info* theoraSetup_ = nullptr;
    th_dec_ctx* theoraDecoder_ = nullptr;

    vorbis_info vorbisInfo_{};
    vorbis_dsp_state vorbisDsp_{};
    vorbis_block vorbisBlock_{};
    vorbis_comment vorbisComment_{};
    bool codecInfoReady_ = false;
    bool vorbisSynthesisReady_ = false;

    // 0 means no such stream; 1 to 3 count the header packets read, and decoding needs all 3.
    int theoraHeaders_ = 0;
    int vorbisHeaders_ = 0;
    bool playbackBegun_ = false;
    bool pictureReady_ = false;
    int64_t pictureGranule_ = -1;
    double pictureTime_ = 0.0;
    // Bytes of audioChunk_ in use, over all channels.
    int audioFill_ = 0;
    bool audioReady_ = false;
    // Position in sample frames just past the last one copied into audioChunk_.
    int64_t audioGranule_ = 0;
    std::vector<unsigned char> audioChunk_;
    // The clock reading that counts as time 0, in milliseconds; negative until the clock has
    // started.
    int64_t clockStart_ = -1;
    YuvPicture picture_;
    int ppLevelMax_ = 0;
    int ppLevel_ = 0;
    // Change of level, -1, 0 or 1, that waits for the next picture packet.
    int ppIncrement_ = 0;
    int decodedPictures_ = 0;
    int droppedPictures_ = 0;
    // True from the start, so a decoder that was never opened counts as finished.
    bool finished_ = true;
    bool inputEnded_ = false;

    static std::atomic<int64_t> previousReading_;
};

}  // namespace MM
