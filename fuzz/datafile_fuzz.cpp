// libFuzzer target for the datafile lookup: any bytes as ZENTROK.DAT, and
// every object that start-up asks for is looked up as "FILE#Object" and read
// to its end through the platform layer, the way the loaders open them. The
// layout check must turn away whatever the library's own walk would stray
// on, so no lookup may read or write outside a buffer.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/allegro312.h"
#include "platform/files/datafile_check.h"
#include "shell/catalogue_names.h"

namespace {
std::string datafile_path;

void write_bytes(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}

void read_object(const char* object)
{
    const std::string name = datafile_path + "#" + object;
    PACKFILE* f = z312_pack_fopen(name.c_str(), "r");
    if (!f) return;
    char chunk[4096];
    while (pack_fread(chunk, sizeof chunk, f) > 0) {}
    pack_fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_uformat(U_ASCII);
    char folder[] = "/dev/shm/datafile-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    // The folder goes when the run ends.
    static const std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    datafile_path = std::string(folder) + "/ZENTROK.DAT";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    write_bytes(datafile_path, data, size);
    datafile_forget_checks();
    for (const char* object : kImageObjects) read_object(object);
    for (const char* object : kSampleObjects) read_object(object);
    for (const char* object : kSongObjects) read_object(object);
    return 0;
}
