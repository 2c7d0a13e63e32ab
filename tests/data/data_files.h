// What the data tests share: the built data folder, its objects read
// through the game library's packed-file layer, and the MIDI patch list.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

namespace data_test {

// The datafile's objects by kind, named as the game loads them.
inline const std::array<const char*, 18> kImages = {"Base1",  "Rocket1", "Rocket2", "Alien1", "Alien2", "Star1",
                                                    "Star2",  "Star3",   "Hviezda", "Fire",   "Fakla1", "Fakla2",
                                                    "Fakla3", "Lekar",   "Minca",   "Logo",   "Intro",  "Score"};
inline const std::array<const char*, 11> kSamples = {"Rocket", "Hitbase", "Send",  "Hit",   "Theend", "Army",
                                                     "Heal",   "Coin",    "Posuv", "Vyber", "HiScore"};
inline const std::array<const char*, 5> kSongs = {"Music1", "Music2", "Music3", "Music4", "Music5"};

std::string data_path(const std::string& file);

// The "file#Object" name of an object of ZENTROK.DAT.
std::string object_path(const std::string& object);

// The object's bytes, read with pack_fopen; empty when it does not open.
std::vector<unsigned char> read_object(const std::string& object);

std::vector<unsigned char> read_file(const std::string& path);

// The patches the game's synthesiser will find in default.cfg, read the
// way it reads the file: melodic programs numbered from 1, drums by note
// inside the block that starts at 129.
struct PatchSet {
    std::set<int> programs;  // GM programs 0-127
    std::set<int> drums;     // MIDI notes on channel 10
    std::vector<std::string> files;
};
PatchSet read_patch_set(const std::string& path);

}  // namespace data_test
