/*
 * Draws one frame of the options screen into the back buffer from an OptionsView: background
 * picture, title, the window of lines starting at first, then the foot. Drawing leaves the view
 * unchanged; only the scrolling function writes to it, and then only to first. So the caller sets
 * lines and selected, scrolls, and then draws, or the selected line may lie outside the window.
 * Nothing here reaches the visible screen: the caller copies the back buffer there afterwards.
 */
#include "options/options_draw.h"

#include <algorithm>

#include "platform/allegro312.h"
#include "platform/overlay/notices.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/startup.h"

namespace {
constexpr int kShadowOffset = 1;
constexpr const char* kTitle = "Options";
constexpr const char* kMarker = ">";
constexpr const char* kAskingKey = "press a key";
constexpr const char* kAskingButton = "press a button";
constexpr const char* kRestartNote = "(from the next start)";

// The shadow goes down first so that the coloured text lies over it. Both passes use the
// background set through text_mode, and an opaque one would let the second pass paint over most of
// the shadow.
void text(const std::string& s, int x, int y, int colour)
{
    textout(draw_target, font_small, s.c_str(), x + kShadowOffset, y + kShadowOffset,
            kOptionsShadowColour);
    textout(draw_target, font_small, s.c_str(), x, y, colour);
}

// As much of s as fits from x to the picture's edge.
std::string fitted(std::string s, int x)
{
    // Bounds the loop below, which measures the whole string again for each character it drops.
    if (s.size() > size_t(kScreenWidth))
        s.resize(size_t(kScreenWidth));  // a pixel a character, at least
    while (!s.empty() && x + text_length(font_small, s.c_str()) > kScreenWidth) s.pop_back();
    return s;
}

void draw_line(const OptionsView& v, int index, int y)
{
    const OptionLine& l = v.lines[size_t(index)];
    if (l.kind == OptionLine::Kind::heading) {
        text(l.label, kOptionsHeadingX, y, kOptionsHeadingColour);
        return;
    }
    const bool selected = index == v.selected;
    const int colour = selected ? kOptionsSelectedColour : kOptionsLabelColour;
    if (selected) text(kMarker, kOptionsMarkerX, y, kOptionsSelectedColour);
    if (l.kind == OptionLine::Kind::notice) {  // its first line, without the folders
        const auto first = notice_lines(l.label, font_small, kScreenWidth - kOptionsLabelX, 1);
        text(first.empty() ? "" : first[0], kOptionsLabelX, y, colour);
        return;
    }
    text(l.label, kOptionsLabelX, y, colour);
    // Headings and notices have returned by now, but row is still tested before it is
    // dereferenced. A selected line without one would show the key prompt.
    const bool button = l.row && option_takes_button(*l.row);
    const std::string value = selected && v.asking_key ? (button ? kAskingButton : kAskingKey)
                                                       : l.value;
    text(fitted(value, kOptionsValueX), kOptionsValueX, y,
         selected ? kOptionsSelectedColour : kOptionsValueColour);
}

// The foot: the selected setting's help (and whether it waits for a
// restart), then the status line, which keeps the last lines when both do
// not fit.
void draw_foot(const OptionsView& v)
{
    const int width = kScreenWidth - 2 * kOptionsHeadingX;
    std::vector<std::string> status = notice_lines(v.status.text, font_small, width);
    // Five lines lose their first two. The cap also keeps the unsigned subtraction for room below
    // from wrapping round.
    if (status.size() > size_t(kOptionsFootLines))
        status.erase(status.begin(), status.end() - kOptionsFootLines);
    std::vector<std::string> help;
    const OptionLine* line = v.selected >= 0 ? &v.lines[size_t(v.selected)] : nullptr;
    const SettingInfo* row = line ? line->row : nullptr;
    int help_colour = kOptionsHelpColour;
    if (line && line->kind == OptionLine::Kind::notice && status.empty()) {
        // A problem's line: all of it the foot holds, in the status's colour.
        help = notice_lines(line->label, font_small, width, kOptionsFootLines);
        help_colour = kOptionsStatusColour;
    } else if (row) {
        std::string h = row->help;
        if (row->needs_restart) h += std::string(" ") + kRestartNote;
        help = notice_lines(h, font_small, width);
    }
    const size_t room = size_t(kOptionsFootLines) - status.size();
    if (help.size() > room) help.resize(room);
    int y = kOptionsFootY;
    for (const std::string& l : help) {
        text(l, kOptionsHeadingX, y, help_colour);
        y += kOptionsFootPitch;
    }
    // The status is aligned to the bottom: one line starts at 158 + 13 * 2 = 184, leaving 158 and
    // 171 to the help.
    y = kOptionsFootY + kOptionsFootPitch * (kOptionsFootLines - int(status.size()));
    for (const std::string& l : status) {
        text(l, kOptionsHeadingX, y, v.status.problem ? kOptionsStatusColour : kOptionsNoteColour);
        y += kOptionsFootPitch;
    }
}
}  // namespace

void scroll_to_selected(OptionsView& v)
{
    if (v.selected < 0) return;
    int top = v.selected;
    if (top > 0 && v.lines[size_t(top - 1)].kind == OptionLine::Kind::heading) --top;
    if (top < v.first) v.first = top;
    if (v.selected >= v.first + kOptionsVisibleLines)
        v.first = v.selected - kOptionsVisibleLines + 1;
}

void draw_options(const OptionsView& v)
{
    blit(img_score, draw_target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    text(kTitle, (kScreenWidth - text_length(font_small, kTitle)) / 2, kOptionsTitleY,
         kOptionsTitleColour);
    // A short list ends early; a full window's ninth line is at 20 + 8 * 15 = 140, above the foot
    // at 158.
    const int end = std::min(int(v.lines.size()), v.first + kOptionsVisibleLines);
    for (int i = v.first; i < end; ++i)
        draw_line(v, i, kOptionsFirstLineY + (i - v.first) * kOptionsLinePitch);
    draw_foot(v);
}
