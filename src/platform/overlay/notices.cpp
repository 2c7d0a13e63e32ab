#include "platform/overlay/notices.h"

#include <algorithm>

namespace {
std::vector<std::string> posted;
size_t shown = 0;            // notices before this one have been shown
int64_t showing_since = -1;  // when the title menu began to show the rest
std::string flashed;         // notice_flash's, shown until flash_until
int64_t flash_until = 0;

constexpr int kMargin = 4;    // around the box
constexpr int kPadding = 2;   // inside it, above and below the text
constexpr int kMaxLines = 8;  // a box no taller than half the picture

// "/home/p/.config/zentrok/zentrok.cfg line 2: ..." as "zentrok.cfg line 2: ...".
std::string without_folders(const std::string& text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const bool path_start = text[at] == '/' && (at == 0 || text[at - 1] == ' ');
        if (!path_start) {
            out += text[at++];
            continue;
        }
        const size_t end = std::min(text.find(' ', at), text.size());
        const size_t slash = text.rfind('/', end - 1);
        out += text.substr(slash + 1, end - slash - 1);
        at = end;
    }
    return out;
}

// The text in lines no wider than width, broken at spaces (a word wider
// than a line is broken where it must).
std::vector<std::string> wrapped(const std::string& text, const FONT* f, int width)
{
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& s) { return text_length(f, s.c_str()) <= width; };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        at = end + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        while (!word.empty() && !fits(word)) {
            size_t n = word.size() - 1;
            while (n > 1 && !fits(word.substr(0, n))) --n;
            lines.push_back(word.substr(0, n));
            word.erase(0, n);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}  // namespace

std::vector<std::string> notice_lines(const std::string& text, const FONT* f, int width)
{
    return wrapped(without_folders(text), f, width);
}

void notice_post(const std::string& text) { posted.push_back(text); }

void notice_flash(const std::string& text, int64_t now_ns)
{
    flashed = text;
    flash_until = now_ns + kFlashShowNs;
}

const std::vector<std::string>& notices() { return posted; }

void notices_clear()
{
    posted.clear();
    shown = 0;
    showing_since = -1;
    flashed.clear();
}

namespace {
std::vector<std::string> posted_to_show(Screen s, int64_t now_ns)
{
    if (shown == posted.size()) return {};
    if (s != Screen::title_menu) {
        if (showing_since >= 0) {
            shown = posted.size();
            showing_since = -1;
        }
        return {};
    }
    if (showing_since < 0) showing_since = now_ns;
    if (now_ns - showing_since >= kNoticeShowNs) {
        shown = posted.size();
        showing_since = -1;
        return {};
    }
    return {posted.begin() + long(shown), posted.end()};
}
}  // namespace

std::vector<std::string> notices_to_show(Screen s, int64_t now_ns)
{
    std::vector<std::string> now = posted_to_show(s, now_ns);
    if (!flashed.empty() && now_ns < flash_until) now.push_back(flashed);
    return now;
}

void draw_notices(BITMAP* picture, const std::vector<std::string>& notices_now, const RGB* palette,
                  const FONT* f)
{
    std::vector<std::string> lines;
    for (const std::string& n : notices_now)
        for (const std::string& l : notice_lines(n, f, picture->w - 4 * kMargin))
            lines.push_back(l);
    if (lines.empty()) return;
    if (int(lines.size()) > kMaxLines) {
        lines.resize(kMaxLines);
        lines.back() = "... (Options: O)";
    }
    const int pitch = text_height(f);
    const int top = kMargin;
    const int bottom = top + kPadding + int(lines.size()) * pitch + kPadding;
    const int dark = bestfit_color(palette, 0, 0, 0);
    const int border = bestfit_color(palette, 63, 21, 21);
    const int white = bestfit_color(palette, 63, 63, 63);
    rectfill(picture, kMargin, top, picture->w - 1 - kMargin, bottom, dark);
    rect(picture, kMargin, top, picture->w - 1 - kMargin, bottom, border);
    for (size_t i = 0; i < lines.size(); ++i)
        textout_ex(picture, f, lines[i].c_str(), 2 * kMargin, top + kPadding + int(i) * pitch,
                   white, -1);
}
