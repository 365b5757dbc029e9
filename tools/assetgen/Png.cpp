/*
 * Runs libpng on memory buffers instead of files. Encode and Decode each create the libpng
 * structs, set a jump point, install the callbacks above them and free the structs on both the
 * normal and the failing path. A libpng error goes through RecordError, which saves the message
 * and jumps back to that point. Encode reports failure as an empty vector, Decode as an empty
 * image with a message.
 */
#include "Png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace assetgen {

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never runs past the end of the bytes.
    if (cursor->offset + length > cursor->bytes->size()) png_error(png, "truncated PNG data");
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
}

// libpng requires an error handler not to return, hence the jump to the setjmp of the running
// Encode or Decode.
void RecordError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<uint8_t> Png::Encode(const Image& image) {
    std::vector<uint8_t> out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, RecordError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // Rows are built before setjmp so no object with a destructor is live across the jump.
    std::vector<uint8_t> rows(size_t(image.width()) * size_t(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgba c = image.At(x, y);
            uint8_t* p = &rows[(size_t(y) * image.width() + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    // Reached a second time when a call below fails. An image with no width or height ends here
    // too, because libpng refuses such a header.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    // Strongest compression. Another level can change the bytes of an unchanged image.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) png_write_row(png, &rows[size_t(y) * image.width() * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Image Png::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    error.clear();
    // The size test comes first because the signature check reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return {};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, RecordError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "out of memory";
        return {};
    }
    // Starts at 0, since the signature check consumed nothing and libpng reads those bytes again.
    ReadCursor cursor{&bytes, 0};
    std::vector<uint8_t> rows;
    png_uint_32 width = 0, height = 0;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // Keeps the message RecordError stored, if there is one.
        if (error.empty()) error = "unreadable PNG";
        return {};
    }
    png_set_read_fn(png, &cursor, ReadFromVector);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Tested before the rows are allocated, which limits them to 16384 * 16384 * 4 bytes, or 1
    // GiB. The error takes the same cleanup path as libpng's own.
    if (width > 16384 || height > 16384) png_error(png, "PNG too large");
    // Whatever the stored format, read it back as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Gives pixels stored without alpha an opaque one, so each pixel takes four bytes.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Must follow the conversions above, as it fixes the row layout they lead to.
    png_read_update_info(png, info);
    rows.resize(size_t(width) * height * 4);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &rows[size_t(y) * width * 4], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    Image image{int(width), int(height)};
    for (int y = 0; y < int(height); ++y)
        for (int x = 0; x < int(width); ++x) {
            const uint8_t* p = &rows[(size_t(y) * width + x) * 4];
            image.Set(x, y, Rgba{p[0], p[1], p[2], p[3]});
        }
    return image;
}

}  // namespace assetgen
