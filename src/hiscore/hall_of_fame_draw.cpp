#include "hiscore/hall_of_fame_draw.h"

#include <array>
#include <string>

#include "platform/allegro312.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/startup.h"

namespace {

struct PLACED_TEXT {
    const char* text;
    int x, y, colour;
};
constexpr std::array<PLACED_TEXT, 4> kHeadings = {{
    {"Hi-Score", 120, 0, 15},
    {"Name", 10, 20, 14},
    {"Score", 150, 20, 11},
    {"Kill ratio", 230, 20, 12},
}};

constexpr int kFirstRowY = 40;
constexpr int kRowStep = 15;
constexpr int kNameX = 10;
constexpr int kScoreX = 160;
constexpr int kRatioX = 240;
// Row 0's colours; each lower row takes the palette entry below.
constexpr int kNameColour = 64;
constexpr int kScoreColour = 63;
constexpr int kRatioColour = 62;
constexpr int kShadowOffset = 2;
constexpr int kShadowColour = 0;

constexpr int kProblemColour = 12;

void draw_row(const HISCORE& entry, int x_offset, int y, int name_colour, int score_colour,
              int ratio_colour)
{
    // A name is drawn as it is: it comes from the player or from the file,
    // whose field may lack its zero byte.
    textout(draw_target, font_small, hiscore_name(entry).data(), kNameX + x_offset, y, name_colour);
    textprintf(draw_target, font_small, kScoreX + x_offset, y, score_colour, "%d", entry.score);
    textprintf(draw_target, font_small, kRatioX + x_offset, y, ratio_colour, "%d %c", entry.ratio,
               '%');
}
}  // namespace

void draw_hall_of_fame(const HISCORE* table)
{
    blit(img_score, draw_target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    for (const PLACED_TEXT& t : kHeadings)
        textout(draw_target, font_small, t.text, t.x, t.y, t.colour);
    for (int i = 0; i < kHiscoreEntries; ++i) {
        const int y = kFirstRowY + kRowStep * i;
        draw_row(table[i], kShadowOffset, y + kShadowOffset, kShadowColour, kShadowColour,
                 kShadowColour);
        draw_row(table[i], 0, y, kNameColour - i, kScoreColour - i, kRatioColour - i);
    }
    // The player hears of scores that could not be kept where they look
    // for them.
    draw_save_problem(hiscore_save_problem());
}

void draw_save_problem(const std::string& problem)
{
    if (!problem.empty())
        textout_centre(draw_target, font_small, problem.c_str(), kScreenWidth / 2,
                       kScreenHeight - text_height(font_small), kProblemColour);
}
