/*
 * Translates between key names and scancodes. Both directions search one table of irregular names
 * first, then work out letters, digits, numpad digits and function keys by their distance from the
 * first key of their run. That arithmetic relies on the library numbering each run without gaps.
 */
#include "platform/internal/input/key_names.h"

#include <cctype>

#include "platform/allegro312.h"
#include "rules/letter_case.h"

namespace {
struct NamedKey {
    const char* name;
    int scancode;
};

// Names are in lower case because key_from_name lowers its input before comparing. A row added
// here works in both directions.
constexpr NamedKey kNamed[] = {
    {"left", KEY_LEFT},
    {"right", KEY_RIGHT},
    {"up", KEY_UP},
    {"down", KEY_DOWN},
    {"space", KEY_SPACE},
    {"esc", KEY_ESC},
    {"pause", KEY_PAUSE},
    {"enter", KEY_ENTER},
    {"tab", KEY_TAB},
    {"backspace", KEY_BACKSPACE},
    {"lctrl", KEY_LCONTROL},
    {"rctrl", KEY_RCONTROL},
    {"lshift", KEY_LSHIFT},
    {"rshift", KEY_RSHIFT},
    {"alt", KEY_ALT},
    {"altgr", KEY_ALTGR},
    {"insert", KEY_INSERT},
    {"delete", KEY_DEL},
    {"home", KEY_HOME},
    {"end", KEY_END},
    {"pgup", KEY_PGUP},
    {"pgdn", KEY_PGDN},
    {"minus", KEY_MINUS},
    {"equals", KEY_EQUALS},
    {"comma", KEY_COMMA},
    {"stop", KEY_STOP},
    {"slash", KEY_SLASH},
    {"semicolon", KEY_COLON},
    {"quote", KEY_QUOTE},
    {"backslash", KEY_BACKSLASH},
    {"openbrace", KEY_OPENBRACE},
    {"closebrace", KEY_CLOSEBRACE},
    {"plus_pad", KEY_PLUS_PAD},
    {"minus_pad", KEY_MINUS_PAD},
    {"asterisk", KEY_ASTERISK},
    {"slash_pad", KEY_SLASH_PAD},
    {"del_pad", KEY_DEL_PAD},
};

}  // namespace

std::optional<int> key_from_name(const std::string& raw)
{
    const std::string name = ascii_lower(raw);
    for (const NamedKey& k : kNamed)
        if (name == k.name) return k.scancode;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return KEY_A + (name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KEY_0 + (name[0] - '0');
    // The cast matters, as isdigit is undefined for a negative char. "pad4" gives KEY_0_PAD + 4.
    if (name.size() == 4 && name.compare(0, 3, "pad") == 0 &&
        std::isdigit(static_cast<unsigned char>(name[3])))
        return KEY_0_PAD + (name[3] - '0');
    if (name.size() >= 2 && name[0] == 'f') {
        const std::string n = name.substr(1);
        // At most two digits reach stoi, so it can neither throw nor overflow. "f5" gives KEY_F1 +
        // 4, "f05" the same key, while "f0" and "f13" fall through to none.
        if (n.find_first_not_of("0123456789") == std::string::npos && n.size() <= 2) {
            int f = std::stoi(n);
            if (f >= 1 && f <= 12) return KEY_F1 + (f - 1);
        }
    }
    return std::nullopt;
}

std::string key_name(int scancode)
{
    for (const NamedKey& k : kNamed)
        if (scancode == k.scancode) return k.name;
    // The char arithmetic undoes key_from_name's: KEY_A + 2 gives "c".
    if (scancode >= KEY_A && scancode <= KEY_Z) return std::string(1, char('a' + scancode - KEY_A));
    if (scancode >= KEY_0 && scancode <= KEY_9) return std::string(1, char('0' + scancode - KEY_0));
    if (scancode >= KEY_0_PAD && scancode <= KEY_9_PAD)
        return "pad" + std::string(1, char('0' + scancode - KEY_0_PAD));
    if (scancode >= KEY_F1 && scancode <= KEY_F12)
        return "f" + std::to_string(scancode - KEY_F1 + 1);
    return "";
}
