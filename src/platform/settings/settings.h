// The player's settings: zentrok.cfg and this run's command-line options.
//
// The file holds plain "key = value" lines; '#' starts a comment, blank
// lines are ignored, keys are matched without regard to case. The keys are
// the registry's (registry.h), and each subsystem reads the ones it uses
// through the registry's typed reads, which come down to the reads below. A
// command-line option is an override: it wins over the file for this run
// and is never written.
//
// A line that does not parse, a key that is no setting, and a value that
// does not read are reported on stderr, naming the file and the line, with
// the default that is used instead (a value once per key, however often it
// is read); the game starts all the same.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Forgets everything, then reads the file at path. A missing file is no
// error: every key has its default. Remembers the path for setting_store.
// A file that exists but cannot be read is reported, and never written over.
void settings_load(const std::string& path);
// Forgets everything, then takes text as the contents of the file at path
// (settings_load after its read; the fuzz target).
void settings_read_text(const std::string& path, const std::string& text);
// Forgets the file and the overrides (tests).
void settings_clear();

// A value for this run only.
void settings_override(const std::string& key, const std::string& value);

// The value of key: the override, else the file's last line for it.
std::optional<std::string> setting_value(const std::string& key);

// The typed reads under the registry's: a whole number in [lo, hi], or
// fallback when the key is unset or its value is not one (then reported).
int setting_int(const std::string& key, int fallback, int lo, int hi);
// yes/no, true/false, on/off, 1/0; fallback when unset or anything else.
bool setting_bool(const std::string& key, bool fallback);

// A setting the player changed in play (the fullscreen toggle): its value is
// set for the rest of the run, replacing any override, and the file is
// read again and written back with that one value changed (its line keeps
// its spelling and comment; a key not in the file is added at the end),
// every other line and comment kept as they are now, also those the player
// wrote while the game ran. The file is replaced whole (file_write.h), so
// an interrupted write never leaves half a file, and what a killed one left
// is removed by the next settings_load. The folder is made when missing.
// Returns false, and reports why, when the file cannot be written.
bool setting_store(const std::string& key, const std::string& value);

// Reports a bad value read by a subsystem of its own (a key name that is
// not a key, a volume out of range): "<file> line N: <what>; using <fallback>".
void setting_report(const std::string& key, const std::string& what, const std::string& fallback);

// Every message reported so far, in order (main repeats them after the
// closing screen has cleared the terminal).
const std::vector<std::string>& settings_messages();
