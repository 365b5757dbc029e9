/*
 * Moves PNG pictures between disk and SDL surfaces, with stb doing the coding in memory. Loading
 * reads the whole file, checks the signature, decodes to RGBA bytes and repacks them into an ARGB
 * surface. Saving converts a copy of the surface to RGBA bytes and streams the encoded data to the
 * file. Both report failure through the return value and a message in error, and release their
 * temporary buffers on each path.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

// The PNG reader and writer are compiled here and nowhere else, kept to this file (static), without their
// own file access: files are read and written below.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Opening at the end makes tellg give the file's size, negative if it can't be told. An empty file
// succeeds with no bytes and is turned down by the signature check in Load.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > INT_MAX) {  // the decoder takes an int length
        error = path + (size < 0 ? ": cannot read the file" : ": the file is too large for a PNG");
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = path + ": cannot read the file";
        return false;
    }
    return true;
}

// Every row filtered by Paeth: as small as trying all five filters per row (stb's default), in half the time.
[[maybe_unused]] const bool g_paethRows = [] {
    // 4 is stb's number for Paeth. The setting is a global of the writer, so it holds for each
    // Save.
    stbi_write_force_png_filter = 4;
    return true;
}();

// The encoder's callback returns nothing, so a failed write shows only in the stream's state,
// which Save tests after closing.
void WriteToStream(void* context, void* data, int size) {
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

}  // namespace

SDL_Surface* PngFile::Load(const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!ReadWhole(path, bytes, error)) return nullptr;
    // The length is tested first, so memcmp never reads past a file shorter than the signature.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        error = path + ": not a PNG file";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so channels, which reports the file's own
    // count, isn't used.
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) {
        error = path + ": cannot decode the PNG (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = path + ": " + SDL_GetError();
        stbi_image_free(rgba);
        return nullptr;
    }
    const stbi_uc* in = rgba;
    for (int y = 0; y < h; ++y) {
        // Rows are found by pitch, as SDL may pad them, while the decoded bytes run on without
        // gaps. Each pixel is packed with alpha on top: R 12, G 34, B 56, A ff (hex) becomes
        // ff123456.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x, in += 4)
            row[x] = (Uint32{in[3]} << 24) | (Uint32{in[0]} << 16) | (Uint32{in[1]} << 8) | Uint32{in[2]};
    }
    stbi_image_free(rgba);
    return s;
}

bool PngFile::Save(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is the layout
    // the encoder reads. The caller's surface is left as it was.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    bool ok = false, created = false;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        created = static_cast<bool>(out);
        if (!created) {
            error = "cannot create the file";
        } else {
            SDL_LockSurface(rgba);
            const bool encoded =
                stbi_write_png_to_func(WriteToStream, &out, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch) != 0;
            SDL_UnlockSurface(rgba);
            // Closing flushes the buffered bytes, so a full disk may show only here; the result is
            // tested afterwards.
            out.close();
            ok = encoded && !out.fail();
            if (!ok) error = encoded ? "cannot write the file" : "the picture could not be encoded";
        }
    }
    SDL_FreeSurface(rgba);
    // A cut-off file would pass for a picture; a device or pipe written to is left alone.
    std::error_code ec;
    // Passing ec keeps both calls from throwing. A file that could not be opened is not removed.
    if (created && !ok && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return ok;
}

}  // namespace engine
