/*
 * Decodes JPEG files into RGBA images and encodes images as JPEG through libjpeg. The groups of
 * libjpeg calls that can fail run inside `ErrorTrap::run`, which leaves them by a long jump, so
 * buffers and codec handles live outside the trapped lambdas. Decoding checks the size in the
 * header before it allocates pixels, then reads the rows, converts inks to colours and applies the
 * EXIF orientation. Encoding blends each row over white, because JPEG has no alpha, and gathers
 * the bytes in `Output`.
 */
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

// jerror.h needs the definitions of jpeglib.h.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Internal/Formats.h>
#include <Platform/Imaging/Internal/Orientation.h>

namespace platform {
namespace {

constexpr int fullIntensity = 255;

/// Real files have about ten scans; a few bytes can ask for thousands, each a pass over the whole picture.
constexpr int maximumScans = 500;

/// Turns libjpeg's fatal errors, which must not return to it, into results.
class ErrorTrap : public jpeg_error_mgr {
public:
    explicit ErrorTrap(ImagingFailure failure) : failure_(failure) {
        // Fills in every handler, so the overrides below must come after it.
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) {
            auto& trap = static_cast<ErrorTrap&>(*codec->err);
            // Formatted before the jump into the trap's own buffer, which is still there when
            // `run` reads it.
            trap.format_message(codec, trap.message_);
            std::longjmp(trap.escape_, 1);
        };
        // To libjpeg a cut file is only worth a warning, and the rest of the picture grey.
        emit_message = [](j_common_ptr codec, int) {
            if (codec->err->msg_code == JWRN_JPEG_EOF) codec->err->error_exit(codec);
        };
    }

    /// A failure jumps out of `calls`, so they must own nothing that has a destructor.
    Result<> run(const auto& calls) {
        // The first pass returns 0 and goes on to the calls; a jump from `error_exit` comes back
        // here with 1.
        if (setjmp(escape_) != 0) return imagingFailure(failure_, message_);
        calls();
        return {};
    }

private:
    ImagingFailure failure_;
    std::jmp_buf escape_;
    char message_[JMSG_LENGTH_MAX] = {};
};

// libjpeg calls this as its progress monitor while it decodes, so the cast holds only for a
// decompressor. Scan 501 ends the decoding through the trap.
void limitScans(j_common_ptr codec) {
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > maximumScans)
        ERREXIT(codec, JERR_BAD_SCAN_SCRIPT);
}

// Multiplies two intensities as fractions of 255, rounded to nearest: 200 and 128 give (25600 +
// 127) / 255 = 100. A factor of 255 changes nothing.
std::uint8_t multiply(int left, int right) {
    return static_cast<std::uint8_t>((left * right + fullIntensity / 2) / fullIntensity);
}

/// A JPEG holds the four inks inverted, so each colour is its own channel dimmed by the black one.
Pixel fromInks(Pixel inks) {
    return {multiply(inks.red, inks.alpha), multiply(inks.green, inks.alpha), multiply(inks.blue, inks.alpha)};
}

// Dims the distance from white by the alpha: black at alpha 128 becomes 255 - 128 = 127, and alpha
// 0 gives plain white.
Pixel overWhite(Pixel pixel) {
    const auto blend = [&](int colour) -> std::uint8_t {
        return fullIntensity - multiply(fullIntensity - colour, pixel.alpha);
    };
    return {blend(pixel.red), blend(pixel.green), blend(pixel.blue)};
}

/// Collects what the compressor writes.
class Output : public jpeg_destination_mgr {
public:
    Output() {
        init_destination = [](j_compress_ptr codec) { of(codec).grow(); };
        empty_output_buffer = [](j_compress_ptr codec) -> boolean {
            of(codec).grow();
            return TRUE;
        };
        term_destination = [](j_compress_ptr) {};
    }

    // Cuts off the unused tail, so it must follow `jpeg_finish_compress`: 20000 bytes written fill
    // two steps, 32768 bytes, of which 12768 are free.
    Bytes take() {
        bytes_.resize(bytes_.size() - free_in_buffer);
        return std::move(bytes_);
    }

private:
    static Output& of(j_compress_ptr codec) { return static_cast<Output&>(*codec->dest); }

    void grow() {
        constexpr std::size_t step = 16 * 1024;
        bytes_.resize(bytes_.size() + step);
        // Resizing may move the bytes, so the write position is worked out anew. The earlier steps
        // are full by now.
        next_output_byte = &bytes_[bytes_.size() - step];
        free_in_buffer = step;
    }

    Bytes bytes_;
};

}  // namespace

Result<Image> decodeJpeg(ByteView file, double scale) {
    ErrorTrap trap(ImagingFailure::corrupt);
    jpeg_progress_mgr progress{.progress_monitor = limitScans};
    jpeg_decompress_struct codec{.err = &trap};
    const Handle<jpeg_decompress_struct, jpeg_destroy_decompress> decoding(&codec);

    const auto header = trap.run([&] {
        jpeg_create_decompress(&codec);
        // Creating the codec clears all but a few of its fields, so this must come after it.
        codec.progress = &progress;
        jpeg_mem_src(&codec, file.data(), file.size());
        // Must be asked for before the header is read, or the EXIF segment is skipped.
        jpeg_save_markers(&codec, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&codec, TRUE);
    });
    if (!header) return Failure(header.error());
    if (const auto size = checkImageSize(codec.image_width, codec.image_height); !size) return Failure(size.error());

    // libjpeg cannot turn inks into RGB, so those rows arrive as four ink bytes, with black in
    // `alpha`. Either way a sample row is four bytes a pixel and fits `pixels`.
    const bool hasInks = codec.out_color_space == JCS_CMYK;
    if (!hasInks) codec.out_color_space = JCS_EXT_RGBA;
    const std::size_t width = codec.image_width;
    std::vector<Pixel> pixels(width * codec.image_height);

    const auto rows = trap.run([&] {
        jpeg_start_decompress(&codec);
        while (codec.output_scanline < codec.output_height) {
            auto* row = reinterpret_cast<JSAMPLE*>(&pixels[codec.output_scanline * width]);
            jpeg_read_scanlines(&codec, &row, 1);
        }
    });
    if (!rows) return Failure(rows.error());

    if (hasInks) std::ranges::transform(pixels, pixels.begin(), fromInks);
    const Image stored(static_cast<int>(width), static_cast<int>(codec.image_height), std::move(pixels), scale);
    // Only the APP1 segments were kept.
    Orientation orientation = Orientation::up;
    // The list belongs to the codec, which `decoding` keeps alive until the return. Segments that
    // give no orientation read as `up` and are passed over.
    for (auto marker = codec.marker_list; marker && orientation == Orientation::up; marker = marker->next) {
        orientation = exifOrientation({marker->data, marker->data_length});
    }
    return turnUpright(stored, orientation);
}

Result<Bytes> Image::encodeJpeg(double quality) const {
    // `fmax` turns a NaN into 0, and the clamp keeps the rest in range: 0.856 becomes 86, and 3
    // becomes 100.
    const auto percent = static_cast<int>(std::lround(100 * std::fmin(std::fmax(quality, 0), 1)));
    std::vector<Pixel> opaqueRow(width_);
    Output output;
    ErrorTrap trap(ImagingFailure::notEncodable);
    jpeg_compress_struct codec{.err = &trap};
    const Handle<jpeg_compress_struct, jpeg_destroy_compress> encoding(&codec);

    const auto done = trap.run([&] {
        jpeg_create_compress(&codec);
        codec.dest = &output;
        codec.image_width = width_;
        codec.image_height = height_;
        codec.input_components = sizeof(Pixel);
        codec.in_color_space = JCS_EXT_RGBX;
        // Derives the file's colour space from `in_color_space`, which must therefore be set
        // first, and resets the quality, which must be set after.
        jpeg_set_defaults(&codec);
        jpeg_set_quality(&codec, percent, TRUE);

        jpeg_start_compress(&codec, TRUE);
        while (codec.next_scanline < codec.image_height) {
            const auto source = pixels().subspan(codec.next_scanline * opaqueRow.size(), opaqueRow.size());
            std::ranges::transform(source, opaqueRow.begin(), overWhite);
            auto* row = reinterpret_cast<JSAMPLE*>(opaqueRow.data());
            jpeg_write_scanlines(&codec, &row, 1);
        }
        jpeg_finish_compress(&codec);
    });
    if (!done) return Failure(done.error());
    return output.take();
}

}  // namespace platform
