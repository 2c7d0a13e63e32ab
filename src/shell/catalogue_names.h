// The objects of ZENTROK.DAT that start-up loads, by name, in the order of
// loading. The loading tables of load_resources take their names from here,
// and so does the fuzz target of the datafile lookup.
#pragma once

#include <array>

constexpr const char* kDatafileName = "Zentrok.dat";

constexpr std::array<const char*, 18> kImageObjects = {
    "Base1", "Rocket1", "Rocket2", "Alien1", "Alien2", "Star1", "Star2", "Star3", "Hviezda",
    "Fire",  "Fakla1",  "Fakla2",  "Fakla3", "Lekar",  "Minca", "Logo",  "Intro", "Score",
};
constexpr std::array<const char*, 11> kSampleObjects = {
    "Rocket", "Hitbase", "Send",  "Hit",   "Theend",  "Army",
    "Heal",   "Coin",    "Posuv", "Vyber", "HiScore",
};
constexpr std::array<const char*, 5> kSongObjects = {"Music1", "Music2", "Music3", "Music4",
                                                     "Music5"};
