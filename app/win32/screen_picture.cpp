/*
 * Saves a PNG of the screen area with the program's own visible windows on a plain background. The
 * windows are copied into a 32-bit bitmap in memory, its pixels become rows of RGB bytes, and
 * these are wrapped in zlib's format and in PNG chunks. The result is an empty string, or a
 * message if the file could not be written.
 */
#include "screen_picture.h"

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace sheethost_win32 {

namespace {

// CRC-32, bit by bit. The subtraction gives a mask of all ones when the low bit is set and 0
// otherwise, so the polynomial is applied only then. The final inversion is left to the caller.
uint32_t Crc(const uint8_t *data, size_t size, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc;
}

void Big32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
void Chunk(std::vector<uint8_t> &png, const char *type, const std::vector<uint8_t> &data)
{
    Big32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Big32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// The image data as zlib's format with stored (uncompressed) blocks: the
// pictures are few and small, and need no compressor.
std::vector<uint8_t> Stored(const std::vector<uint8_t> &raw)
{
    std::vector<uint8_t> out{0x78, 0x01};
    size_t at = 0;
    // Runs at least once, so that even empty data gets a last block. A block holds at most 65535
    // bytes: 65536 bytes make one full block and a last one of 1.
    do {
        size_t length = std::min<size_t>(65535, raw.size() - at);
        bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // Length and complement go low byte first, unlike PNG's own numbers: 5 is written 05 00 FA
        // FF.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, which ends the zlib data, high byte first.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Big32(out, (b << 16) | a);
    return out;
}

} // namespace

std::string SaveScreenPicture(const std::string &path)
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Each of the program's windows as it has drawn itself, lowest first:
    // what the screen shows once the platform has passed all of it on.
    RECT all{0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BACKGROUND));
    DWORD process = GetCurrentProcessId();
    // From the bottom of the stacking order upwards, so that higher windows cover lower ones.
    for (HWND window = GetWindow(GetTopWindow(nullptr), GW_HWNDLAST); window != nullptr;
         window = GetWindow(window, GW_HWNDPREV)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != process || !IsWindowVisible(window)) {
            continue;
        }
        // Makes the window paint, frame and children included, before its pixels are copied.
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT rect;
        GetWindowRect(window, &rect);
        HDC drawn = GetWindowDC(window);
        BitBlt(memory, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, drawn,
               0, 0, SRCCOPY);
        ReleaseDC(window, drawn);
    }
    // GDI may hold drawing calls back; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // Each row: filter type 0, then red, green and blue of each pixel.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    const auto *pixels = static_cast<const uint8_t *>(bits);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // Pixels take four bytes, blue first, so rows need no padding. The memory belongs to
            // the bitmap and must be read before that is deleted.
            const uint8_t *bgr = pixels + (static_cast<size_t>(y) * width + x) * 4;
            raw.insert(raw.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Big32(header, static_cast<uint32_t>(width));
    Big32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(png.data()),
               static_cast<std::streamsize>(png.size()));
    // A file that failed to open is caught here too, as the stream stays in its failed state.
    return file ? "" : "cannot write the picture " + path;
}

} // namespace sheethost_win32
