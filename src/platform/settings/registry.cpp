/*
 * Answers questions about the rows of kSettings and turns a setting's stored text into a typed
 * value. The typed reads take name, default and range from the row, then go through settings.h,
 * where overrides, file values and bad-value reports live. Three maps beside the table hold what
 * subsystems tell during the run: what to do on a change, worked-out defaults and highest values.
 * They are keyed by setting name, and lookups lower the name they are given, so the table's names
 * must be in lower case.
 */
#include "platform/settings/registry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/internal/input/key_names.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_text.h"

// setting_info indexes kSettings by the enum's value without a search, so a row out of place would
// hand back another setting's name and range.
static_assert(
    [] {
        for (size_t i = 0; i < kSettings.size(); ++i)
            if (size_t(kSettings[i].id) != i) return false;
        return true;
    }(),
    "each row of kSettings stands at the place of its Setting");

namespace {
std::map<std::string, std::function<void()>> watchers;
std::map<std::string, std::string> defaults_now;
std::map<std::string, int> highest_now;

// Edits from a to b: letters put in, taken out, changed, or two side by
// side swapped.
size_t edits(const std::string& a, const std::string& b)
{
    // d[i][j] is the cost of turning the first i letters of a into the first j of b; row and
    // column 0 are all insertions or deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // "sclae" against "scale": at i = j = 4 the pairs "la" and "al" cross, so the cost is
            // d[2][2] + 1 = 1 instead of two changes.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}
}  // namespace

const SettingInfo* find_setting(const std::string& name)
{
    const std::string n = lower(name);
    for (const SettingInfo& s : kSettings)
        if (n == s.name) return &s;
    return nullptr;
}

const SettingInfo* nearest_setting(const std::string& name)
{
    // Near: two edits at most, and fewer than half the name's letters.
    const std::string n = lower(name);
    const SettingInfo* best = nullptr;
    size_t best_edits = 3;
    for (const SettingInfo& s : kSettings) {
        const size_t e = edits(n, s.name);
        // The strict comparison keeps the earlier row on a tie. A four-letter name may be one edit
        // off (2 < 4) but not two, and an empty name matches nothing.
        if (e < best_edits && 2 * e < n.size()) {
            best = &s;
            best_edits = e;
        }
    }
    return best;
}

bool setting_yes(Setting s)
{
    const SettingInfo& i = setting_info(s);
    return setting_bool(i.name, i.default_value != 0);
}

int setting_number(Setting s) { return setting_number(s, setting_info(s).default_value); }

int setting_number(Setting s, int default_now)
{
    const SettingInfo& i = setting_info(s);
    // Only the player's value is checked against lo and hi; default_now comes back as given.
    return setting_int(i.name, default_now, i.lo, i.hi);
}

std::optional<std::string> setting_given(Setting s) { return setting_value(setting_name(s)); }

std::string setting_values_text(const SettingInfo& s)
{
    switch (s.kind) {
    case SettingKind::yes_no: return "yes / no";
    case SettingKind::number: return std::to_string(s.lo) + " to " + std::to_string(s.hi);
    case SettingKind::key: return "a key name";
    case SettingKind::choice: break;
    }
    std::string listed;
    for (const std::string& c : choices_of(s.choices)) listed += (listed.empty() ? "" : " / ") + c;
    return listed;
}

std::string setting_default_text(const SettingInfo& s)
{
    // The wording goes first, since default_value is not the whole story for such a row: scale
    // holds kScaleMin but shows "the largest that fits".
    if (s.default_text) return s.default_text;
    switch (s.kind) {
    case SettingKind::yes_no: return s.default_value ? "yes" : "no";
    case SettingKind::number: return std::to_string(s.default_value);
    case SettingKind::key: return key_name(s.default_value);
    case SettingKind::choice: break;
    }
    // default_value must be a valid index here: pad_pause's 5 picks "start".
    return choices_of(s.choices)[size_t(s.default_value)];
}

bool setting_store(Setting s, const std::string& value)
{
    return setting_store(setting_name(s), value);
}

void settings_override(Setting s, const std::string& value)
{
    settings_override(setting_name(s), value);
}

int choice_index(const char* choices, const std::string& value)
{
    const std::vector<std::string> all = choices_of(choices);
    // Only value is lowered, so a choice written with a capital in the table would never match.
    const auto it = std::find(all.begin(), all.end(), lower(value));
    return it == all.end() ? -1 : int(it - all.begin());
}

int setting_choice(Setting s)
{
    const SettingInfo& i = setting_info(s);
    const auto v = setting_value(i.name);
    if (!v) return i.default_value;
    const int index = choice_index(i.choices, *v);
    if (index >= 0) return index;
    const std::vector<std::string> all = choices_of(i.choices);
    std::string listed;
    // "gm|fm|digmid" is listed as "gm, fm or digmid".
    for (size_t n = 0; n < all.size(); ++n)
        listed += (n == 0 ? "" : n + 1 == all.size() ? " or " : ", ") + all[n];
    setting_report(i.name, std::string(i.name) + " = \"" + *v + "\" is not " + listed,
                   all[size_t(i.default_value)]);
    return i.default_value;
}

std::vector<std::string> choices_of(const char* choices)
{
    std::vector<std::string> all;
    const std::string text = choices ? choices : "";
    // With <=, null or empty text still yields one empty choice, so the list is never empty. For
    // "integer|fill" the bars fall at 7 and 12 (the end), and at = 13 stops the loop.
    for (size_t at = 0; at <= text.size();) {
        const size_t bar = std::min(text.find('|', at), text.size());
        all.push_back(text.substr(at, bar - at));
        at = bar + 1;
    }
    return all;
}

const char* setting_group_title(SettingGroup g)
{
    switch (g) {
    case SettingGroup::display: return "Display";
    case SettingGroup::sound: return "Sound";
    case SettingGroup::controls: return "Controls";
    case SettingGroup::pause_on_focus_loss: return "Pause on focus loss";
    }
    return "";
}

void setting_watch(const std::string& name, std::function<void()> apply)
{
    // One watcher per setting: a later one replaces the earlier.
    watchers[lower(name)] = std::move(apply);
}

void setting_watch(Setting s, std::function<void()> apply)
{
    setting_watch(setting_name(s), std::move(apply));
}

void setting_changed(const std::string& name)
{
    const auto it = watchers.find(lower(name));
    if (it == watchers.end()) return;
    // A copy: the watcher may watch anew while it runs.
    const std::function<void()> apply = it->second;
    // An empty function can be stored, and calling it would throw.
    if (apply) apply();
}

void setting_default_now(Setting s, const std::string& value)
{
    defaults_now[setting_name(s)] = value;
}

std::optional<std::string> setting_default_now(const std::string& name)
{
    const auto it = defaults_now.find(lower(name));
    if (it == defaults_now.end()) return std::nullopt;
    return it->second;
}

void setting_defaults_now_clear()
{
    // Watchers stay registered; only the told values go.
    defaults_now.clear();
    highest_now.clear();
}

void setting_highest_now(Setting s, int highest) { highest_now[setting_name(s)] = highest; }

int setting_highest_now(const SettingInfo& row)
{
    const auto it = highest_now.find(lower(row.name));
    if (it == highest_now.end()) return row.hi;
    // A told value outside the row's range is pulled to its nearer end: 300 for a volume gives
    // 255.
    return std::clamp(it->second, row.lo, row.hi);
}
