// libFuzzer target for the GIF reader: any bytes, read through a packfile
// over memory, must give a bitmap or null without a stray read or write,
// a leak or undefined behaviour.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "loaders/gif_depth.h"
#include "loaders/gif_stream.h"

namespace {
struct MEMORY {
    const uint8_t* data;
    size_t size, at;
};

int mem_close(void*) { return 0; }
int mem_getc(void* m)
{
    MEMORY& mem = *static_cast<MEMORY*>(m);
    return mem.at < mem.size ? mem.data[mem.at++] : EOF;
}
int mem_ungetc(int c, void* m)
{
    MEMORY& mem = *static_cast<MEMORY*>(m);
    if (mem.at == 0) return EOF;
    --mem.at;
    return c;
}
long mem_read(void* p, long n, void* m)
{
    MEMORY& mem = *static_cast<MEMORY*>(m);
    const size_t k = std::min(size_t(n), mem.size - mem.at);
    std::memcpy(p, mem.data + mem.at, k);
    mem.at += k;
    return long(k);
}
int mem_putc(int, void*) { return EOF; }
long mem_write(const void*, long, void*) { return 0; }
int mem_seek(void* m, int offset)
{
    MEMORY& mem = *static_cast<MEMORY*>(m);
    if (offset < 0) return -1;
    mem.at = std::min(mem.size, mem.at + size_t(offset));
    return mem.at < mem.size ? 0 : -1;
}
int mem_eof(void* m)
{
    MEMORY& mem = *static_cast<MEMORY*>(m);
    return mem.at >= mem.size;
}
int mem_error(void*) { return 0; }

const PACKFILE_VTABLE memory_file = {mem_close, mem_getc, mem_ungetc, mem_read, mem_putc,
                                     mem_write, mem_seek, mem_eof,    mem_error};

// Logical screens are held to 1024x1024 so that memory stays bounded: the
// reader's handling of huge screens is covered by the unit tests.
constexpr size_t screen_width_at = 6;
constexpr unsigned screen_side_mask = 0x03FF;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t i = screen_width_at + 1; i < screen_width_at + 4 && i < bytes.size(); i += 2)
        bytes[i] &= uint8_t(screen_side_mask >> 8);

    MEMORY mem = {bytes.data(), bytes.size(), 0};
    PACKFILE* f = pack_fopen_vtable(&memory_file, &mem);
    if (!f) return 0;
    static PALETTE pal;
    BITMAP* bmp = read_gif_stream(f, pal);
    pack_fclose(f);
    if (!bmp) return 0;
    // Now and then through the conversion to another depth as well.
    const bool convert = size > 0 && (data[size - 1] & 0x0F) == 0x0F;
    if (convert) set_color_depth(16);
    bmp = gif_to_load_depth(bmp, pal);
    if (convert) set_color_depth(8);
    if (bmp) destroy_bitmap(bmp);
    return 0;
}
