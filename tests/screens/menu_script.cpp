#include "menu_script.h"

#include <memory>

#include "shell/resources.h"
#include "shell/tick_timer.h"
#include "shell/title_menu.h"

namespace screen_test {
namespace {
constexpr int kItemTextY[3] = {80, 110, 150};
constexpr int kStubGlyphH = 8;  // the stand-in font's height
constexpr int kSelectedColour = 68;
}  // namespace

int selected_on_screen()
{
    int found = -1;
    for (int item = 0; item < 3; ++item) {
        bool has = false;
        for (int y = kItemTextY[item]; y < kItemTextY[item] + kStubGlyphH; ++y)
            for (int x = 0; x < kScreenW; ++x) has = has || screen->line[y][x] == kSelectedColour;
        if (has) {
            if (found >= 0) return -1;
            found = item;
        }
    }
    return found;
}

Bitmap expected_menu(int selection, int logo_x, int logo_y, int selected_x, int other_x, int angle)
{
    static const char* const kSelected[3] = {"GAME", "HALL OF FAME", "QUIT"};
    static const char* const kOther[3] = {"Game", "Hall of fame", "Quit"};
    static const int kCursorY[3] = {90, 120, 160};
    Bitmap b(create_bitmap_ex(8, kScreenW, kScreenH));
    blit(img_intro, b.get(), 0, 0, 0, 0, kScreenW, kScreenH);
    draw_sprite(b.get(), title_logo.bmp, logo_x, logo_y);
    for (int i = 0; i < 3; ++i) {
        if (i == selection) {
            textout_ex(b.get(), font_big, kSelected[i], selected_x, kItemTextY[i], kSelectedColour, -1);
            rotate_sprite(b.get(), img_hviezda, 0, kCursorY[i], itofix(angle));
        } else {
            textout_ex(b.get(), font_big, kOther[i], other_x, kItemTextY[i], 42, -1);
        }
    }
    return b;
}

void MenuTest::hold_in_frame(int frame, std::vector<int> keys)
{
    at_frame[frame] = [keys] {
        for (int k : keys) harness::hold(k);
    };
}

int MenuTest::sounds_before(size_t call_index) const
{
    int n = 0;
    for (size_t i = 0; i < call_index && i < calls.size(); ++i) n += calls[i] == "play_sample";
    return n;
}

bool MenuTest::run_menu(int max_frames)
{
    auto answer_pending = std::make_shared<bool>(false);
    auto torch_key_given = std::make_shared<bool>(false);
    auto note = [this](const std::string& what) {
        calls.push_back(what);
        if (on_call) on_call(what);
    };
    harness::on_event = [this, note](const char* call) {
        if (std::string(call) == "stop_midi") in_game = true;
        note(call);
    };
    harness::on_wait = [this, note, max_frames, answer_pending, torch_key_given](int ticks) {
        if (in_game) {
            // A game and its end screens, driven as a player ends a game:
            // Esc in play, then a key once the torches burn.
            if (ticks == 10) harness::hold(KEY_ESC);
            if (ticks == 150) ++game_overs;
            if (ticks == 50 && game_overs > 0 && !*torch_key_given) {
                *torch_key_given = true;
                torch_key();
            }
            if (ticks == 40) {  // the menu's wait after a game
                in_game = false;
                *torch_key_given = false;
                note("wait 40");
            }
            return;
        }
        if (ticks == 10) {
            if (frames >= 1) shown.push_back(selected_on_screen());
            ++frames;
            note("frame");
            if (frames > max_frames) {
                harness::stop();
                return;
            }
            auto it = at_frame.find(frames);
            if (it != at_frame.end()) it->second();
        } else if (ticks == 150) {
            ++halls_of_fame;
            note("hall of fame");
            *answer_pending = true;
        } else {
            note("wait " + std::to_string(ticks));
        }
    };
    harness::on_tick = [this, answer_pending](long) {
        // The hall of fame reads its key once its 150 ticks are over.
        if (!in_game && *answer_pending && tick_count > 150 && harness::keys_waiting() == 0) {
            harness::press(KEY_SPACE, ' ');
            *answer_pending = false;
        }
    };
    const bool returned = harness::run(title_menu);
    if (returned) shown.push_back(selected_on_screen());
    return returned;
}

}  // namespace screen_test
