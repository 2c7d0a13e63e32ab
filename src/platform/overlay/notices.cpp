#include "platform/overlay/notices.h"

#include <algorithm>
#include <string_view>

namespace {
std::vector<std::string> posted;
size_t shown = 0;            // notices before this one have been shown
int64_t showing_since = -1;  // when the title menu began to show the rest
std::string flashed;         // notice_flash's, shown until flash_until
int64_t flash_until = 0;

constexpr int kMargin = 4;       // around the box
constexpr int kPadding = 2;      // inside it, above and below the text
constexpr size_t kMaxLines = 8;  // a box no taller than half the picture

// "/home/p/.config/zentrok/zentrok.cfg line 2: ..." as "zentrok.cfg line 2: ...".
std::string without_folders(const std::string& text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        // Only a slash at the start or after a space opens a path, so "and/or" stays whole.
        const bool path_start = text[at] == '/' && (at == 0 || text[at - 1] == ' ');
        if (!path_start) {
            out += text[at++];
            continue;
        }
        const size_t end = std::min(text.find(' ', at), text.size());
        // For "/a/b.cfg line", at is 0, end is 8 and slash is 2, which leaves the five characters
        // "b.cfg".
        const size_t slash = text.rfind('/', end - 1);
        out += text.substr(slash + 1, end - slash - 1);
        at = end;
    }
    return out;
}

// The text in lines no wider than width, broken at spaces (a word wider
// than a line is broken where it must), at most max_lines of them. Each
// measure is of a line or less, and the text past the last line is never
// looked at, so a megabyte without a space costs no more than its lines.
std::vector<std::string> wrapped(const std::string& text, const FONT* f, int width,
                                 size_t max_lines)
{
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& s) { return text_length(f, s.c_str()) <= width; };
    auto full = [&] { return lines.size() > max_lines; };
    size_t at = 0;
    while (at < text.size() && !full()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word(text.data() + at, end - at);
        at = end + 1;
        // A word of more characters than the line has pixels never fits.
        if (word.size() <= size_t(std::max(width, 0))) {
            std::string candidate = line.empty() ? std::string(word) : line + " " += word;
            if (fits(candidate)) {
                line = std::move(candidate);
                continue;
            }
        }
        if (!line.empty()) lines.push_back(line);
        size_t from = 0;
        for (; from < word.size() && !full();) {
            size_t n = 1;  // a character a line, at least
            while (from + n < word.size() && fits(std::string(word.substr(from, n + 1)))) ++n;
            if (from + n == word.size()) break;  // the rest begins the next line
            lines.emplace_back(word.substr(from, n));
            from += n;
        }
        line = std::string(word.substr(std::min(from, word.size())));
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > max_lines) {
        lines.resize(max_lines);
        if (max_lines == 0) return lines;
        std::string& last = lines.back();
        while (!last.empty() && !fits(last + "...")) last.pop_back();
        last += "...";
    }
    return lines;
}

// The lines of the notice drawn last, made when it was first drawn.
struct DrawnLines {
    bool made = false;
    NoticeTurn turn{};
    const FONT* font = nullptr;
    int width = 0;
    std::vector<std::string> lines;
} drawn;
}  // namespace

std::vector<std::string> notice_lines(const std::string& text, const FONT* f, int width,
                                      size_t max_lines)
{
    return wrapped(without_folders(text), f, width, max_lines);
}

void notice_post(const std::string& text) { posted.push_back(text); }

void notice_flash(const std::string& text, int64_t now_ns)
{
    flashed = text;
    flash_until = now_ns + kFlashShowNs;
}

std::optional<std::string> flash_to_show(int64_t now_ns)
{
    if (flashed.empty() || now_ns >= flash_until) return std::nullopt;
    return flashed;
}

const std::vector<std::string>& notices() { return posted; }

void notices_clear()
{
    posted.clear();
    shown = 0;
    showing_since = -1;
    drawn = DrawnLines{};
    flashed.clear();
}

std::optional<NoticeTurn> notice_to_show(Screen s, int64_t now_ns)
{
    if (shown == posted.size()) return std::nullopt;
    if (s != Screen::title_menu) {
        if (showing_since >= 0) {
            shown = posted.size();
            showing_since = -1;
        }
        return std::nullopt;
    }
    if (showing_since < 0) showing_since = now_ns;
    const size_t count = posted.size() - shown;
    const size_t number = size_t((now_ns - showing_since) / kNoticeShowNs) + 1;
    if (number > count) {
        shown = posted.size();
        showing_since = -1;
        return std::nullopt;
    }
    return NoticeTurn{shown + number - 1, number, count};
}

namespace {
// A dark box at the top of the picture holding lines in the palette's
// whitest entry.
void draw_box(BITMAP* picture, const std::vector<std::string>& lines, const RGB* palette,
              const FONT* f)
{
    if (lines.empty()) return;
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
}  // namespace

void draw_notice(BITMAP* picture, const NoticeTurn& turn, const RGB* palette, const FONT* f)
{
    if (turn.index >= posted.size()) return;
    const int width = picture->w - 4 * kMargin;
    if (!drawn.made || !(drawn.turn == turn) || drawn.font != f || drawn.width != width) {
        const std::string& text = posted[turn.index];
        drawn = {true, turn, f, width,
                 notice_lines(turn.count > 1 ? "(" + std::to_string(turn.number) + " of " +
                                                   std::to_string(turn.count) + ") " + text
                                             : text,
                              f, width, kMaxLines)};
    }
    draw_box(picture, drawn.lines, palette, f);
}

void draw_flash(BITMAP* picture, const std::string& text, const RGB* palette, const FONT* f)
{
    draw_box(picture, notice_lines(text, f, picture->w - 4 * kMargin, kMaxLines), palette, f);
}
