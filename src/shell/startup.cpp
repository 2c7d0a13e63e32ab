#include "shell/startup.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "hiscore/hiscore.h"
#include "platform/console.h"
#include "options/options_screen.h"
#include "platform/overlay/overlay_font.h"
#include "platform/files/library_file.h"
#include "platform/time/game_pause.h"
#include "shell/replays.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/tick_timer.h"

int load_failed = 0;
unsigned char music_enabled = 0;
unsigned char sound_enabled = 0;
BITMAP* buffer = nullptr;
BITMAP* draw_target = nullptr;

const char* const kDataFiles[3] = {"ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT"};
const char* const kProgramText = "Zentrok v.: 1.5";

namespace {
// Text-mode colours of the console.
constexpr int kLightGrey = 7;
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr int kBlink = 128;

// 28 spaces, the name, 31 spaces: a 78-column bar.
constexpr const char* kBanner =
    "                            .oOo. ZENTROK .oOo.                               ";

constexpr const char* kLogo[4] = {
    "   #####  #####  #   #  #####  ####    ###   #  #  ==>",
    "      #   #      ##  #    #    #   #  #   #  # #   ===>",
    "     #    ###    # # #    #    ####   #   #  ###   =>",
    "   #####  #####  #  ##    #    #   #   ###   #  #  ==>",
};
// The shading blocks of code page 437 around the notice.
constexpr const char* kNotice =
    "      \xB2\xB1\xB0 Thank you for playing Zentrok today \xB0\xB1\xB2";
}  // namespace

void console_line(const char* text)
{
    cprintf(text);
    cprintf("\r\n");
}

void check_data_file(const char* name)
{
    if (load_failed) return;
    if (PACKFILE* f = pack_fopen(name, "r")) {
        pack_fclose(f);
        return;
    }
    // A file that is there but cannot be opened is not said to be missing:
    // the cause is named, and the path in full on standard error.
    const DATA_OPEN_FAILURE& failure = last_data_open_failure();
    if (failure.error == 0 || failure.error == ENOENT) {
        report_start_failure((std::string(name) + " not FOUND !").c_str());
        return;
    }
    const std::string reason = data_open_error_text(failure.error);
    std::fprintf(stderr, "zentrok: %s: %s\n", printable(failure.path).c_str(), reason.c_str());
    report_start_failure((std::string(name) + " not OPENED: " + reason + " !").c_str());
}

void report_start_failure(const char* message)
{
    load_failed = 1;
    textcolor(kBlink + kLightRed);
    cprintf(message);
    cprintf("\r\n");
    cprintf("!!!!! ERROR !!!! - Press any key to continue !");
    textcolor(kLightGrey);
    clear_keybuf();
    readkey();
}

void install_game_library()
{
    allegro_init();
    install_timer();
    install_keyboard();
    install_mouse();  // kept as the game library's interface has it; nothing reads the mouse

    music_enabled = 1;
    sound_enabled = 1;
}

void init_game()
{
    install_game_library();

    clrscr();
    textcolor(kWhite);
    textbackground(kLightRed);
    console_line(kBanner);
    textbackground(0);

    for (const char* name : kDataFiles) check_data_file(name);
    if (load_failed) return;

    load_resources();
    if (load_failed) return;  // a resource could not be loaded
    start_graphics_phase();
}

void start_graphics_phase()
{
    install_tick_timer();
    set_gfx_mode(GFX_AUTODETECT, kScreenWidth, kScreenHeight, 0, 0);
    set_color_depth(8);
    set_pallete(black_pallete);
    buffer = create_bitmap(kScreenWidth, kScreenHeight);
    clear(buffer);
    draw_target = buffer;
    text_mode(-1);
    // The pause and the notices write in the game's small font.
    set_overlay_font([] { return static_cast<const FONT*>(font_small); });
    // O or F10 in a pause opens the options screen over it.
    set_pause_options([] { show_options(); });
}

void shutdown_game()
{
    if (!load_failed) unload_resources();
    text_mode(0);
    allegro_exit();
    print_exit_screen(kProgramText);
    if (load_failed) cprintf("!!!!! ERROR WITH INITIALIZATION - DOWNLOAD CORRECT VERSION !!!!");
    // Scores that could not be kept are said once more where the player
    // looks last, below the closing screen.
    for (const std::string& problem : {hiscore_save_problem(), replay_save_problem()}) {
        if (load_failed || problem.empty()) continue;
        textcolor(kLightRed);
        console_line(problem.c_str());
        textcolor(kLightGrey);
    }
}

void print_exit_screen(const char* program_text)
{
    textbackground(0);
    clrscr();
    console_line("");
    console_line("");
    textcolor(kLightGreen);
    cprintf("Program: ");
    console_line(program_text);
    console_line("");
    textcolor(kLightRed);
    for (const char* line : kLogo) console_line(line);
    console_line("-------------------------------------------------------");
    console_line(kNotice);
    textcolor(kLightMagenta);
    console_line("");
    console_line("Programmer: Z-Team");
    console_line("");
    textcolor(kLightCyan);
    console_line("URL:    http://zentrok.example");
    console_line("        http://www.example.org/games/zentrok");
    console_line("");
    textcolor(kLightBlue);
    console_line("e-mail: zk@example.org");
    console_line("");
    textcolor(kYellow);
    console_line("Please send me e-mail. XX:-D");
    textcolor(kLightGrey);
}
