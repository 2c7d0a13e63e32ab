/*
 * Copies the shown picture and its palette on the caller's thread, then hands them to an
 * asynchronous task that encodes two PNGs and writes them under a matching pair of names. The
 * tasks' futures are kept in a shared list under a lock, which screenshot_wait drains.
 */
#include "platform/internal/display/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <vector>

#include "platform/console.h"
#include "platform/files/file_write.h"
#include "platform/files/user_files.h"
#include "platform/internal/display/png_picture.h"
#include "platform/overlay/notices.h"

namespace {
constexpr int kMostCopies = 100;  // screenshots a second

std::mutex pending_lock;
std::vector<std::future<void>> pending;

// Holds its own copy of all that the task needs, so the game can go on drawing into its bitmap
// meanwhile.
struct Shot {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0, scale = 1;
    RGB palette[256];
    std::time_t when = 0;
    std::string folder;
};

std::string stamp(std::time_t when)
{
    std::tm tm{};
    // The re-entrant form matters because several saving tasks can be making names at once.
    localtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// The folder as a player reads it, the home folder as ~ (the notices leave
// a path's folders off, to keep the file's name; here the folder is news).
std::string shown_folder(const std::string& folder)
{
    const char* home = std::getenv("HOME");
    const std::string h = home ? home : "";
    // The added slash keeps a home of /home/a from matching a folder under /home/ab.
    if (!h.empty() && folder.rfind(h + "/", 0) == 0)
        return printable("~" + folder.substr(h.size()));
    return printable(folder);
}

// Both files under the first name of which neither is taken.
void save(const Shot& shot)
{
    if (!make_folders(shot.folder)) {
        std::fprintf(stderr, "zentrok: could not save the screenshot in %s: %s\n",
                     printable(shot.folder).c_str(), write_error_text(errno).c_str());
        return;
    }
    // Both pictures are encoded before the loop, so trying another name repeats only the writing.
    const std::vector<uint8_t> small = png_picture(shot.pixels.data(), shot.w, shot.h, shot.palette,
                                                   1);
    const std::vector<uint8_t> large = png_picture(shot.pixels.data(), shot.w, shot.h, shot.palette,
                                                   shot.scale);
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::string a = shot.folder + "/" + screenshot_name(shot.when, 0, copy);
        const std::string b = shot.folder + "/" + screenshot_name(shot.when, shot.scale, copy);
        int error = write_new_file(a, small.data(), small.size());
        // A taken name moves on to the next copy number.
        if (error == EEXIST) continue;
        if (error == 0) error = write_new_file(b, large.data(), large.size());
        if (error == EEXIST) {
            // The first file was written just above under this number; it goes again so that both
            // files end up sharing the next free one.
            std::remove(a.c_str());
            continue;
        }
        // An empty vector means the encoding failed, which has no errno of its own, so it is
        // reported as out of memory.
        if (error == 0 && (small.empty() || large.empty())) error = ENOMEM;
        if (error != 0) {
            std::remove(a.c_str());
            std::fprintf(stderr, "zentrok: could not save the screenshot %s: %s\n",
                         printable(a).c_str(), write_error_text(error).c_str());
        } else {
            std::fprintf(stderr, "zentrok: screenshot saved as %s and %s\n", printable(a).c_str(),
                         printable(b).c_str());
        }
        return;
    }
}
}  // namespace

std::string screenshot_name(std::time_t when, int scale, int copy)
{
    // The copy number shows only from 2 and the scale only above 0: copy 2 at scale 3 ends in
    // "-2-3x.png".
    return "zentrok-" + stamp(when) + (copy > 1 ? "-" + std::to_string(copy) : "") +
           (scale > 0 ? "-" + std::to_string(scale) + "x" : "") + ".png";
}

void screenshot_take(const BITMAP* picture, const RGB* palette, int scale, int64_t now_ns)
{
    Shot shot;
    shot.w = picture->w;
    shot.h = picture->h;
    shot.scale = scale < 1 ? 1 : scale;
    // Rows are packed with no gap between them, as png_picture steps through its pixels by the
    // width alone.
    shot.pixels.resize(size_t(shot.w) * shot.h);
    for (int y = 0; y < shot.h; ++y)
        std::copy(picture->line[y], picture->line[y] + shot.w, &shot.pixels[size_t(y) * shot.w]);
    std::copy(palette, palette + 256, shot.palette);
    shot.when = std::time(nullptr);
    shot.folder = user_pictures_folder();
    notice_flash("Screenshot saved in " + shown_folder(shot.folder), now_ns);
    std::lock_guard<std::mutex> hold(pending_lock);
    // The future has to be kept: one from std::async waits in its destructor, so dropping it here
    // would hold the caller until the files were written.
    pending.push_back(std::async(std::launch::async, [shot = std::move(shot)] { save(shot); }));
}

void screenshot_wait()
{
    // The lock is held through the waiting, so a screenshot taken on another thread meanwhile
    // waits to join the list.
    std::lock_guard<std::mutex> hold(pending_lock);
    for (std::future<void>& f : pending) f.wait();
    pending.clear();
}
