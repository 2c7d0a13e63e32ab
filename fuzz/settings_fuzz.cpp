// libFuzzer target for the settings reader and its write-back: any bytes as
// zentrok.cfg are read, every setting is read through the registry, and a
// change stored in play must rewrite only the line that gives it its value
// (or add one at the end), keep every other line as it was, and read back.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/settings/registry.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_text.h"

namespace {
std::string cfg_path;

std::string file_text(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

void read_every_setting()
{
    for (const SettingInfo& s : kSettings) {
        switch (s.kind) {
        case SettingKind::yes_no: setting_yes(s.id); break;
        case SettingKind::number: setting_number(s.id); break;
        case SettingKind::choice: setting_choice(s.id); break;
        case SettingKind::key: setting_given(s.id); break;
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/dev/shm/settings-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    static const std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    cfg_path = made + "/zentrok.cfg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (FILE* f = std::fopen(cfg_path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // The messages of every bad line are the reader's business, not the log's.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);

    settings_load(cfg_path);
    read_every_setting();
    const std::vector<std::string> before = split_lines(text);
    const int at = line_of(before, "fullscreen");
    if (!setting_store(Setting::fullscreen, "yes")) abort();
    const std::vector<std::string> after = split_lines(file_text(cfg_path));
    const size_t expected = before.size() + (at < 0 ? 1 : 0);
    if (after.size() != expected) abort();
    for (size_t i = 0; i < before.size(); ++i)
        if (int(i) != at && after[i] != before[i]) abort();
    if (at < 0 && after.back() != "fullscreen = yes") abort();
    settings_load(cfg_path);
    if (!setting_yes(Setting::fullscreen)) abort();
    read_every_setting();

    dup2(saved, STDERR_FILENO);
    close(saved);
    settings_clear();
    return 0;
}
