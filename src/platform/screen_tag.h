// Which screen of the game is running. Each screen names itself for as long
// as it runs (a ScreenScope at its top), so the platform layer can tell a
// game from a menu without guessing from a wait's length: the pause acts only
// in a game, a pad's south button is Space in a game and Enter elsewhere,
// the test harness steers each screen by its name.
#pragma once

enum class Screen {
    none,  // the text phase, before and after the screens
    title_menu,
    game,
    game_over,
    name_entry,
    hall_of_fame,
    options,  // opened over the title menu or a paused game, which go on after it
};

// The innermost screen running now. Safe to read from any thread (the
// keyboard's callbacks read it).
Screen current_screen();
// How many times the running screen has changed (a screen began or ended):
// tells a key pressed on this screen from one held over from another.
unsigned screen_changes();
const char* screen_name(Screen s);

// One observer hears every change of the running screen (the replay
// recorder, which starts and ends its recording with the game). Null: none.
void set_screen_observer(void (*observer)(Screen from, Screen to));

// Names a screen from construction to destruction, then gives the name back
// to the screen that called it.
class ScreenScope {
public:
    explicit ScreenScope(Screen s);
    ~ScreenScope();
    ScreenScope(const ScreenScope&) = delete;
    ScreenScope& operator=(const ScreenScope&) = delete;

private:
    Screen outer_;
};
