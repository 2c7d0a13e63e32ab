// Where the player's own files live, by the XDG base directories: the hall
// of fame (and later files of the player's) in $XDG_DATA_HOME/zentrok, the
// settings in $XDG_CONFIG_HOME/zentrok/zentrok.cfg. The game's data, which
// is not the player's, is found through data_folder.h.
#pragma once

#include <string>
#include <vector>

#include "platform/files/data_folder.h"

// An XDG base folder: the variable's value when it is an absolute path,
// otherwise home + "/" + fallback (".local/share", ".config"). Empty when
// neither is known.
std::string xdg_folder(const char* variable_value, const std::string& home, const char* fallback);

// $XDG_DATA_HOME/zentrok and $XDG_CONFIG_HOME/zentrok/zentrok.cfg for this
// process ($HOME, else the password database, for the defaults). Nothing is
// made on disk.
std::string user_data_folder();
std::string settings_file_path();
// Where screenshots go: Zentrok/ in $XDG_PICTURES_DIR, by default
// ~/Pictures/Zentrok. Nothing is made on disk.
std::string user_pictures_folder();

// The file name inside folder, made ready for use: the folder is made (mode
// 0700, as the base directories ask) when missing, and when the file is not
// there yet and one of older_folders holds a file of that name (matched
// without regard to case; an earlier installation's), it is copied in, once.
// The older files are left as they were. Reports on stderr a folder that
// cannot be made.
std::string user_file(const std::string& folder, const char* name,
                      const std::vector<std::string>& older_folders);

// user_file in user_data_folder(), older copies taken from the data folder
// and then the current folder. Made ready on the first call only.
const std::string& score_file_path(const char* name);
