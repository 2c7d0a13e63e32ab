// Every control a player has is named where a player looks for it: the
// README's keys table, --help and the manual page's KEYS section, each as a
// reader sees it (the page as man shows it, a phrase read across the line
// it was wrapped at); and no line of --help is wider than a terminal's 80
// columns.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "reader_view.h"
#include "shell/command_line.h"

namespace {
std::string file_text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// From the line holding `begin` to the next line holding `end` (or the end).
std::string section(const std::string& text, const std::string& begin, const std::string& end)
{
    const size_t b = text.find(begin);
    if (b == std::string::npos) return "";
    const size_t e = text.find(end, text.find('\n', b + 1));
    return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

bool names(const std::string& text, const std::string& control)
{
    // A whole word: "P" is not the P of "Pause", "A" not the a of "Alt".
    const std::regex word("(^|[^A-Za-z0-9+-])" +
                          std::regex_replace(control, std::regex("\\+"), "\\+") +
                          "($|[^A-Za-z0-9+-])");
    return std::regex_search(text, word);
}

// The keyboard's keys and the pad's controls, as the issue of each names them.
const char* const kControls[] = {
    "Alt+Enter",  "F11", "P",     "Pause", "O",  "F10",        "Esc",
    "Enter",      "Tab", "Space", "F1",    "F2", "Backspace",  "D-pad",
    "left stick", "A",   "Start", "Back",  "Y",  "any button", "Print Screen",
};
}  // namespace

TEST(KeysDocs, EveryControlIsNamedInTheReadmeTheHelpAndTheManualPage)
{
    const std::string source = ZENTROK_SOURCE_DIR;
    using reader_view::one_line;
    const std::string readme = one_line(
        section(file_text(source + "/README.md"), "\n## Keys", "\n## "));
    const std::string help = one_line(
        section(help_text("/h/zentrok.cfg", "/h/zentrok"), "Keys", "Files:"));
    // The rendered page's sections begin with their heading alone on a line.
    const std::string page = reader_view::plain(
        reader_view::rendered_man_page(file_text(source + "/dist/zentrok.6.in")));
    std::smatch next;
    const size_t keys = page.find("\nKEYS\n");
    ASSERT_NE(keys, std::string::npos) << page;
    const std::string after = page.substr(keys + 6);
    const std::string man = one_line(std::regex_search(after, next, std::regex("\n[A-Z][A-Z ]+\n"))
                                         ? after.substr(0, size_t(next.position(0)))
                                         : after);
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(help.empty());
    ASSERT_FALSE(man.empty());
    for (const char* c : kControls) {
        EXPECT_TRUE(names(readme, c)) << "README.md's keys table does not name " << c;
        EXPECT_TRUE(names(help, c)) << "--help does not name " << c;
        EXPECT_TRUE(names(man, c)) << "the manual page's KEYS do not name " << c;
    }
}

TEST(KeysDocs, NoLineOfTheHelpIsWiderThan80Columns)
{
    std::istringstream help(
        help_text("/home/player/.config/zentrok/zentrok.cfg", "/home/player/.local/share/zentrok"));
    std::string line;
    int n = 0;
    while (std::getline(help, line)) {
        ++n;
        EXPECT_LE(line.size(), 80u) << "line " << n << ": " << line;
    }
    EXPECT_GT(n, 20);
}
