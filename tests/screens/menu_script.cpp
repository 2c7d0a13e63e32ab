#include "menu_script.h"

#include <memory>

#include "platform/screen_tag.h"
#include "shell/menu_layout.h"
#include "shell/resources.h"
#include "shell/tick_timer.h"
#include "shell/title_menu.h"

namespace screen_test {
namespace {
constexpr int kStubGlyphH = 8;  // the stand-in font's height
}  // namespace

int selected_on_screen()
{
    int found = -1;
    for (int item = 0; item < int(kMenuItems.size()); ++item) {
        bool has = false;
        const int top = kMenuItems[item].text_y;
        for (int y = top; y < top + kStubGlyphH; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                has = has || screen->line[y][x] == kMenuSelectedColour;
        if (has) {
            if (found >= 0) return -1;
            found = item;
        }
    }
    return found;
}

Bitmap expected_menu(int selection, int logo_x, int logo_y, int selected_x, int other_x, int angle)
{
    // The menu as the rules lay it out, over the stand-in pictures of
    // harness::load_stub_resources (the title a 320x200 box of colour 126,
    // the logo a 260x64 box of 125, the star a 16x16 box of 118).
    struct Item {
        const char* selected;
        const char* other;
        int text_y, star_y;
    };
    constexpr Item kItems[3] = {
        {"GAME", "Game", 80, 90},
        {"HALL OF FAME", "Hall of fame", 110, 120},
        {"QUIT", "Quit", 150, 160},
    };
    constexpr int kSelected = 68, kOther = 42, kTitle = 126, kLogo = 125;
    Bitmap b(create_bitmap_ex(8, 320, 200));
    clear_to_color(b.get(), kTitle);
    rectfill(b.get(), logo_x, logo_y, logo_x + 259, logo_y + 63, kLogo);
    for (int i = 0; i < 3; ++i) {
        if (i == selection) {
            textout_ex(b.get(), font, kItems[i].selected, selected_x, kItems[i].text_y, kSelected,
                       -1);
            rotate_sprite(b.get(), img_hviezda, 0, kItems[i].star_y, itofix(angle));
        } else {
            textout_ex(b.get(), font, kItems[i].other, other_x, kItems[i].text_y, kOther, -1);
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
    // The screen of the last wait: a wait in another screen than the last
    // one is that screen's first.
    auto last_screen = std::make_shared<Screen>(Screen::none);
    auto note = [this](const std::string& what) {
        calls.push_back(what);
        if (on_call) on_call(what);
    };
    harness::on_event = note;
    harness::on_wait = [this, note, max_frames, answer_pending, torch_key_given,
                        last_screen](int ticks) {
        const Screen now = current_screen();
        const bool first_wait = now != *last_screen;
        *last_screen = now;
        if (now == Screen::game) in_game = true;
        if (in_game && now != Screen::title_menu) {
            // A game and its end screens, driven as a player ends a game:
            // Esc in play, then a key once the torches burn.
            if (now == Screen::game) harness::hold(KEY_ESC);
            if (now == Screen::game_over && first_wait) ++game_overs;
            if (now == Screen::game_over && !first_wait && !*torch_key_given) {
                *torch_key_given = true;
                torch_key();
            }
            return;
        }
        if (in_game) {  // the menu's first wait after a game
            in_game = false;
            *torch_key_given = false;
            note("wait " + std::to_string(ticks));
            return;
        }
        if (now == Screen::title_menu) {
            if (frames >= 1) shown.push_back(selected_on_screen());
            ++frames;
            note("frame");
            if (frames > max_frames) {
                harness::stop();
                return;
            }
            auto it = at_frame.find(frames);
            if (it != at_frame.end()) it->second();
        } else if (now == Screen::hall_of_fame && first_wait) {
            ++halls_of_fame;
            note("hall of fame");
            *answer_pending = true;
        } else {
            note("wait " + std::to_string(ticks));
        }
    };
    harness::on_tick = [this, answer_pending](long) {
        // The hall of fame reads its key once its 150 ticks are over.
        if (!in_game && *answer_pending && current_screen() == Screen::hall_of_fame &&
            tick_count > 150 && harness::keys_waiting() == 0) {
            harness::press(KEY_SPACE, ' ');
            *answer_pending = false;
        }
    };
    const bool returned = harness::run(title_menu);
    if (returned) shown.push_back(selected_on_screen());
    return returned;
}

}  // namespace screen_test
