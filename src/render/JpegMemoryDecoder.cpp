/*
 * Decodes JPEG data from memory with a decompressor that lives as long as its owner. ReadSize and
 * Decode check their arguments and pass the work to Run, the one place that calls the library's
 * reading functions and the landing point of its error jumps. Run reports failure as a bool, and
 * Decode turns that into an exception once the library's frames are gone. The decompressor and
 * error state are shared by all calls, so one object serves one call at a time.
 */
#include "render/JpegMemoryDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>
#include <jerror.h>

namespace Render {
namespace Detail {

namespace {

// base must stay the first member: the library knows just a jpeg_error_mgr pointer, and the
// callbacks cast it back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool damaged;  // a warning that the data is corrupt or cut short
};

void ErrorExit(j_common_ptr info)
{
    // The library requires error_exit not to return; the value 1 sends Run into its setjmp branch.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Corrupt or truncated data only warns; such a frame must not show half grey.
void EmitMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings; zero and above are trace messages.
    if (level >= 0)
        return;
    ErrorManager* err = reinterpret_cast<ErrorManager*>(info->err);
    switch (err->base.msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        err->damaged = true;
        break;
    default:
        break;
    }
}

void OutputMessage(j_common_ptr) {}

// Plain C flow only between setjmp and the library calls: nothing here has a
// destructor a longjmp could skip. With out null only the header is read.
bool Run(jpeg_decompress_struct* d, ErrorManager* err, const unsigned char* data, std::size_t size, int width,
         int height, int channels, unsigned char* out)
{
    // Set again on each run, because a jump into the frame of a finished call is undefined.
    if (setjmp(err->jump)) {
        jpeg_abort_decompress(d);
        return false;
    }
    err->damaged = false;
    jpeg_mem_src(d, data, static_cast<unsigned long>(size));
    jpeg_read_header(d, TRUE);
    // The header stays in the decompressor here, so ReadSize can take the size from it before
    // aborting.
    if (!out)
        return true;
    // Compared before any row is written, since out was measured for the caller's size and not the
    // header's.
    if (d->image_width != JDIMENSION(width) || d->image_height != JDIMENSION(height)) {
        jpeg_abort_decompress(d);
        return false;
    }
    d->out_color_space = channels == 4 ? JCS_EXT_BGRX : JCS_GRAYSCALE;
    jpeg_start_decompress(d);
    if (d->output_width != JDIMENSION(width) || d->output_height != JDIMENSION(height) ||
        d->output_components != channels) {
        jpeg_abort_decompress(d);
        return false;
    }
    const std::size_t stride = std::size_t(width) * channels;
    while (d->output_scanline < d->output_height) {
        // Rows arrive top first and are stored from the end: with height 4, scanline 0 goes to row
        // 3 and scanline 3 to row 0.
        JSAMPROW row = out + std::size_t(height - 1 - int(d->output_scanline)) * stride;
        if (jpeg_read_scanlines(d, &row, 1) != 1)
            break;
    }
    if (d->output_scanline != d->output_height || err->damaged) {
        jpeg_abort_decompress(d);
        return false;
    }
    jpeg_finish_decompress(d);
    // Finishing reads on to the end of the data and can raise a warning of its own, so the flag is
    // tested once more.
    return !err->damaged;
}

}  // namespace

struct JpegMemoryDecoder::State {
    jpeg_decompress_struct decompressor;
    ErrorManager errors;
};

JpegMemoryDecoder::JpegMemoryDecoder() : state_(std::make_unique<State>())
{
    State& s = *state_;
    // The error manager must be in place before the decompressor is created, as creation already
    // reports through it.
    s.decompressor.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = ErrorExit;
    s.errors.base.emit_message = EmitMessage;
    s.errors.base.output_message = OutputMessage;
    s.errors.damaged = false;
    jpeg_create_decompress(&s.decompressor);
}

JpegMemoryDecoder::~JpegMemoryDecoder()
{
    jpeg_destroy_decompress(&state_->decompressor);
}

bool JpegMemoryDecoder::ReadSize(const unsigned char* data, std::size_t size, int& width, int& height)
{
    if (!data || size == 0 || !Run(&state_->decompressor, &state_->errors, data, size, 0, 0, 0, nullptr))
        return false;
    width = int(state_->decompressor.image_width);
    height = int(state_->decompressor.image_height);
    // Drops this picture's state but keeps the decompressor usable for the next call.
    jpeg_abort_decompress(&state_->decompressor);
    return true;
}

void JpegMemoryDecoder::Decode(const unsigned char* data, std::size_t size, int width, int height, int channels,
                               unsigned char* out, std::size_t outSize)
{
    // The product is formed in size_t after the sign checks; a 2 x 3 picture with 4 channels needs
    // 24 bytes.
    const bool fits = width > 0 && height > 0 && (channels == 1 || channels == 4) && out &&
                      std::size_t(width) * std::size_t(height) * std::size_t(channels) <= outSize;
    if (!data || size == 0 || !fits ||
        !Run(&state_->decompressor, &state_->errors, data, size, width, height, channels, out))
        throw std::runtime_error("jpeg decoding failed");
}

}  // namespace Detail
}  // namespace Render
