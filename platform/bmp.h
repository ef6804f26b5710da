#pragma once
// Windows bitmap (BMP) files: decoding of uncompressed files, the 16-colour encoding the button
// bitmaps are stored in, and the program's stored bitmaps.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace platform {

// The largest picture decodeBmp accepts: each side and the pixel count.
inline constexpr int32_t kMaxBmpSide = 32768;
inline constexpr int64_t kMaxBmpPixels = int64_t{1} << 26;

// Decodes an uncompressed BMP file (a BITMAPINFOHEADER or a later version, or an OS/2 core
// header) of 1, 4, 8, 24 or 32 bits per pixel, rows bottom-up or top-down, into a picture of
// pixels 0x00RRGGBB. 32-bit files may also give the standard bit-field masks. Nothing for data
// that is truncated, inconsistent (a palette index beyond the palette, sizes that do not add
// up), compressed or too large; no byte outside `data` is read.
std::optional<Bitmap> decodeBmp(std::span<const uint8_t> data);

// A bottom-up BMP file of 4 bits per pixel holding `picture` with every pixel replaced by the
// nearest colour of `palette` (1 to 16 colours 0x00RRGGBB; the first of equally near ones).
// Empty when the picture or the palette is unusable.
std::vector<uint8_t> encodeBmp4(const Bitmap& picture, std::span<const uint32_t> palette);

// The information header of a BMP file (BITMAPINFOHEADER), as its 40 bytes store it.
struct BmpInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;  // positive: rows bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
};

// Appends `v` as 2 or 4 little-endian bytes.
void appendLe16(std::vector<uint8_t>& out, uint32_t v);
void appendLe32(std::vector<uint8_t>& out, uint32_t v);
// Appends the 14-byte file header: "BM", the file size (pixelOffset + imageSize), two zero
// reserved words and the offset of the pixels.
void appendBmpFileHeader(std::vector<uint8_t>& out, uint32_t pixelOffset, uint32_t imageSize);
// Appends the 40-byte information header (without the colour table).
void appendBmpInfoHeader(std::vector<uint8_t>& out, const BmpInfoHeader& header);

// The stored bitmap resource `name` (see resources.h), decoded; nothing when it is unknown or
// cannot be decoded.
std::optional<Bitmap> loadResourceBitmap(std::string_view name);

}  // namespace platform
