// The real backend's link from the game library's keyboard and window to
// the keyboard rules and the pause.
#pragma once

// After install_keyboard: every key event passes through keyboard_rules.h.
void install_keyboard_rules();
// After the window opens: the game plays on when the window loses the focus,
// and the pause hears of it.
void watch_window_focus();
