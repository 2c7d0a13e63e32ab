/*
 * Turns rows of a settings table into lines of text, and a step, a key or a pad button into a
 * stored value. Steps start from the value in effect, not from the stored text, so a setting left
 * alone or holding an unknown word moves on from what the player sees. Changes that pass their
 * checks go through keep, which stores, applies and words the status. The lines point into the
 * caller's rows, so the table must outlive them; their texts are copies, so the list has to be
 * built again after a change.
 */
#include "platform/settings/option_lines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/internal/input/key_names.h"
#include "platform/internal/input/pad_input.h"
#include "platform/overlay/notices.h"
#include "platform/settings/settings.h"
#include "rules/keys.h"

namespace {
constexpr int kNumberSteps = 16;

// The number in effect: the player's, else the default as worked out in
// this run, else the table's.
int number_now(const SettingInfo& row)
{
    int fallback = row.default_value;
    if (const auto worked_out = setting_default_now(row.name)) {
        char* end = nullptr;
        const long n = std::strtol(worked_out->c_str(), &end, 10);
        // The whole text must be a number: "12x" leaves the table's default in place.
        if (end != worked_out->c_str() && *end == 0) fallback = int(n);
    }
    // Not above what this run takes: a window larger than the desktop opens
    // at the largest that fits.
    return std::min(setting_int(row.name, fallback, row.lo, row.hi), setting_highest_now(row));
}

// A number of a percent row as the percentage of its range it is.
int percent_of(const SettingInfo& row, int n)
{
    // At least 1, so a row with a single value does not divide by zero. Half the range rounds to
    // the nearest: 175 in 0 to 255 is (17500 + 127) / 255 = 69.
    const int range = std::max(1, row.hi - row.lo);
    return ((n - row.lo) * 100 + range / 2) / range;
}

// Stores the value, applies it, and says what came of it.
OptionStatus keep(const SettingInfo& row, const std::string& value)
{
    // Taken before the store and the watcher, so that a longer list afterwards shows that one of
    // them reported something; the newest report then becomes the status of a failed save.
    const size_t reports = notices().size();
    const bool saved = setting_store(row.name, value);
    // Done whether or not the save worked, and after the store.
    if (!row.needs_restart) setting_changed(row.name);
    if (!saved && notices().size() > reports) return {notices().back(), true};
    if (!saved) return {"Not saved: there is no settings file", true};
    if (row.needs_restart) return {option_label(row) + ": from the next start"};
    return {};
}
}  // namespace

std::string option_label(const SettingInfo& row)
{
    std::string label = row.name;
    std::replace(label.begin(), label.end(), '_', ' ');
    if (!label.empty()) label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

std::string option_value(const SettingInfo& row)
{
    const auto given = setting_value(row.name);
    switch (row.kind) {
    case SettingKind::yes_no: return setting_bool(row.name, row.default_value != 0) ? "yes" : "no";
    case SettingKind::number:
        // The default's own words stand only while neither the player nor this run has given a
        // number.
        if (!given && !setting_default_now(row.name) && row.default_text) return row.default_text;
        if (row.percent) return std::to_string(percent_of(row, number_now(row))) + "%";
        return std::to_string(number_now(row));
    case SettingKind::key:
        // A stored name that is no key falls through to the default key.
        if (given && key_from_name(*given)) return key_name(*key_from_name(*given));
        return key_name(row.default_value);
    case SettingKind::choice: break;
    }
    // A choice the player has not made (or not made rightly) is the one in
    // effect: the default as worked out in this run, else the table's.
    int index = given ? choice_index(row.choices, *given) : -1;
    // The player's choice wins; the worked-out default is looked up only when that gave no index.
    // If it is unknown too, the index stays negative and the table's default, itself an index into
    // the choices, is used.
    if (const auto worked_out = setting_default_now(row.name); index < 0 && worked_out)
        index = choice_index(row.choices, *worked_out);
    return choices_of(row.choices)[size_t(index >= 0 ? index : row.default_value)];
}

std::vector<OptionLine> option_lines(const SettingInfo* rows, size_t count)
{
    // Each group once, in order of first appearance, so rows of one group need not stand together
    // in the table.
    std::vector<SettingGroup> groups;
    for (size_t i = 0; i < count; ++i)
        if (std::find(groups.begin(), groups.end(), rows[i].group) == groups.end())
            groups.push_back(rows[i].group);
    std::vector<OptionLine> lines;
    for (SettingGroup g : groups) {
        lines.push_back({OptionLine::Kind::heading, setting_group_title(g), "", nullptr});
        for (size_t i = 0; i < count; ++i)
            if (rows[i].group == g)
                lines.push_back({OptionLine::Kind::setting, option_label(rows[i]),
                                 option_value(rows[i]), &rows[i]});
        // A table without a controls group gets no pad line.
        if (g == SettingGroup::controls) {
            const std::string pad = backend_pad_name();
            lines.push_back({OptionLine::Kind::pad, "Pad", pad.empty() ? "none" : pad, nullptr});
        }
    }
    if (!notices().empty()) lines.push_back({OptionLine::Kind::heading, "Problems", "", nullptr});
    for (size_t i = 0; i < notices().size(); ++i)
        lines.push_back({OptionLine::Kind::notice, notices()[i], "", nullptr, i});
    return lines;
}

// direction has to be -1 or +1: the percent branch looks only at its sign, but the number and
// choice branches multiply or add it.
OptionStatus option_step(const SettingInfo& row, int direction)
{
    switch (row.kind) {
    case SettingKind::yes_no: return keep(row, option_value(row) == "yes" ? "no" : "yes");
    case SettingKind::number: {
        if (row.percent) {  // to the next tenth
            const int now = percent_of(row, number_now(row));
            // From 69, up gives 6 + 1 = 7 (70%) and down gives 78 / 10 - 1 = 6 (60%). The + 9
            // makes a value between tenths stop at the tenth just below, while 70 still goes down
            // to 60.
            const int tenth = direction > 0 ? now / 10 + 1 : (now + 9) / 10 - 1;
            const int next = std::clamp(tenth * 10, 0, 100);
            if (next == now) return {};
            // Back from percent to the row's own number, rounded: 70% of 0 to 255 is (17850 + 50)
            // / 100 = 179, which percent_of shows as 70 again.
            return keep(row, std::to_string(row.lo + (next * (row.hi - row.lo) + 50) / 100));
        }
        // 0 to 255 steps by 256 / 16 = 16; 1 to 5 would give 0 and never move, hence the 1.
        const int step = std::max(1, (row.hi - row.lo + 1) / kNumberSteps);
        const int now = number_now(row);
        // std::clamp needs its upper bound no lower than row.lo, so setting_highest_now must not
        // fall below it.
        const int next = std::clamp(now + direction * step, row.lo, setting_highest_now(row));
        // At an end nothing is stored, so a default is not written down as the player's own value.
        if (next == now) return {};
        return keep(row, std::to_string(next));
    }
    case SettingKind::key: return {};
    case SettingKind::choice: break;
    }
    const std::vector<std::string> all = choices_of(row.choices);
    const int n = int(all.size());
    const int now = choice_index(row.choices, option_value(row));
    // % keeps the sign in C++: of three choices, left from the first is -1 % 3 = -1, and adding 3
    // makes it 2, the last; right from the last is 3 % 3 = 0.
    return keep(row, all[size_t(((now + direction) % n + n) % n)]);
}

bool option_takes_key(const SettingInfo& row) { return row.kind == SettingKind::key; }

OptionStatus option_bind_key(const SettingInfo& row, int scancode)
{
    const std::string name = key_name(scancode);
    // The name is what gets stored and read back, so a key without one could not be kept.
    if (name.empty()) return {"That key has no name: choose another", true};
    if (std::find(kReservedKeys.begin(), kReservedKeys.end(), scancode) != kReservedKeys.end())
        return {"That key has its own use in a game: choose another", true};
    return keep(row, name);
}

bool option_takes_button(const SettingInfo& row)
{
    // By the text: a literal's address may differ between files.
    return row.kind == SettingKind::choice && row.choices &&
           std::strcmp(row.choices, kPadButtonChoices) == 0;
}

std::optional<std::string> option_pad_press()
{
    const std::optional<PadButton> b = pad_take_pressed();
    if (!b) return std::nullopt;
    return std::string(pad_button_name(*b));
}

OptionStatus option_bind_button(const SettingInfo& row, const std::string& button,
                                const SettingInfo* rows, size_t count)
{
    // The row's own choices decide which buttons may be bound; one outside them is refused before
    // anything is stored.
    if (choice_index(row.choices, button) < 0)
        return {"That button has its own use: choose another", true};
    // The row is told from the others by address, so it must be an element of rows: a copy would
    // find its own button taken. Comparing values in effect means that a button held only by
    // default counts as taken too.
    for (size_t i = 0; i < count; ++i)
        if (&rows[i] != &row && option_takes_button(rows[i]) && option_value(rows[i]) == button)
            return {option_label(rows[i]) + " has that button: choose another", true};
    return keep(row, button);
}
