/*
 * Joins the fixed title with a replay's name and score, putting one '?' for each byte replaced.
 */
#include "platform/internal/display/window_title.h"

std::string window_title(const REPLAY* watched)
{
    if (!watched) return kWindowTitle;
    std::string name;
    for (char c : watched->name) name += c >= ' ' && c <= '~' ? c : '?';
    return std::string(kWindowTitle) +
           " - replay: " + (name.empty() ? std::string("no name") : "\"" + name + "\"") +
           ", score " + std::to_string(watched->score);
}
