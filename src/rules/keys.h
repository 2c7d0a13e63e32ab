// The keys the game gives a meaning of its own: what a game's key step
// tests, and which keys the player's bindings may not take. The game loop,
// the replay recorder, the key bindings and the pads all read them here.
#pragma once

#include <allegro/keyboard.h>

#include <array>

// A game's key step tests these, in this order.
constexpr int kGameKeyLeft = KEY_LEFT;    // moves the base left
constexpr int kGameKeyRight = KEY_RIGHT;  // moves it right
constexpr int kGameKeyFire = KEY_SPACE;   // fires a rocket
constexpr int kGameKeyEnd = KEY_ESC;      // ends the game
constexpr int kGameKeyLives = KEY_F1;     // 255 lives
constexpr int kGameKeySong = KEY_F2;      // another song
constexpr std::array<int, 6> kGameKeys = {kGameKeyLeft, kGameKeyRight, kGameKeyFire,
                                          kGameKeyEnd,  kGameKeyLives, kGameKeySong};

// Either pauses a game, and goes on from the pause (as Esc also does).
constexpr std::array<int, 2> kPauseKeys = {KEY_P, KEY_PAUSE};

// Either opens the options screen, from the title menu and from a pause.
constexpr std::array<int, 2> kOptionsKeys = {KEY_O, KEY_F10};

// The keys that no binding of the moving and firing keys may take: the
// game's other keys and the pause's.
constexpr std::array<int, 5> kReservedKeys = {kGameKeyEnd, kGameKeyLives, kGameKeySong,
                                              kPauseKeys[0], kPauseKeys[1]};
