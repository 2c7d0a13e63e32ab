/*
 * Keeps the running screen in one atomic; each ScreenScope remembers the screen it replaced, so
 * nested scopes unwind in order.
 */
#include "platform/screen_tag.h"

#include <atomic>

namespace {
std::atomic<Screen> running{Screen::none};
std::atomic<unsigned> changes{0};
void (*observer)(Screen, Screen) = nullptr;

void enter(Screen s)
{
    Screen from = running.load();
    running = s;
    ++changes;
    // An options screen opened from the title menu tells the observer twice, in and out; a screen
    // entered from its own kind moves the counter but is not told.
    if (observer && from != s) observer(from, s);
}
}  // namespace

Screen current_screen() { return running.load(std::memory_order_relaxed); }

unsigned screen_changes() { return changes.load(std::memory_order_relaxed); }

const char* screen_name(Screen s)
{
    switch (s) {
    case Screen::none: return "none";
    case Screen::title_menu: return "title_menu";
    case Screen::game: return "game";
    case Screen::game_over: return "game_over";
    case Screen::name_entry: return "name_entry";
    case Screen::hall_of_fame: return "hall_of_fame";
    case Screen::options: return "options";
    }
    return "?";
}

void set_screen_observer(void (*o)(Screen, Screen)) { observer = o; }

ScreenScope::ScreenScope(Screen s) : outer_(running.load()) { enter(s); }

ScreenScope::~ScreenScope() { enter(outer_); }
