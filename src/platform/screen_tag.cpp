#include "platform/screen_tag.h"

namespace {
Screen running = Screen::none;
void (*observer)(Screen, Screen) = nullptr;

void enter(Screen s)
{
    Screen from = running;
    running = s;
    if (observer && from != s) observer(from, s);
}
}  // namespace

Screen current_screen() { return running; }

const char* screen_name(Screen s)
{
    switch (s) {
    case Screen::none: return "none";
    case Screen::title_menu: return "title_menu";
    case Screen::game: return "game";
    case Screen::game_over: return "game_over";
    case Screen::name_entry: return "name_entry";
    case Screen::hall_of_fame: return "hall_of_fame";
    }
    return "?";
}

void set_screen_observer(void (*o)(Screen, Screen)) { observer = o; }

ScreenScope::ScreenScope(Screen s) : outer_(running) { enter(s); }

ScreenScope::~ScreenScope() { enter(outer_); }
