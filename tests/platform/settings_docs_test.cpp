// The settings tables of the README and of the manual page are the
// registry's: every setting, its values, its default and its help, in the
// registry's order, as a reader sees them: the README's table as its cells,
// the manual page as man shows it. A failure prints the table as it should
// stand, to paste over the one between the markers.
#include <gtest/gtest.h>

#include <string>

#include "platform/settings/registry.h"
#include "reader_view.h"
#include "temp_folder.h"

namespace {
// The lines strictly between the line holding `begin` and the next line
// holding `end`; empty when either is missing.
std::string between(const std::string& text, const std::string& begin, const std::string& end)
{
    const size_t b = text.find(begin);
    if (b == std::string::npos) return "";
    const size_t from = text.find('\n', b);
    const size_t e = text.find(end, from);
    if (from == std::string::npos || e == std::string::npos) return "";
    const size_t to = text.rfind('\n', e);
    return text.substr(from + 1, to - from);
}

std::string markdown_table()
{
    std::string t = "| setting | values | default | what |\n|---|---|---|---|\n";
    for (const SettingInfo& s : kSettings)
        t += std::string("| `") + s.name + "` | " + setting_values_text(s) + " | " +
             setting_default_text(s) + " | " + s.help + " |\n";
    return t;
}

std::string man_table()
{
    std::string t;
    for (const SettingInfo& s : kSettings)
        t += std::string(".TP\n.BR ") + s.name + " \" (" + setting_values_text(s) + "; default " +
             setting_default_text(s) + ")\"\n" + s.help + ".\n";
    return t;
}
}  // namespace

TEST(SettingsDocs, TheReadmeAndTheManualPageListTheRegistry)
{
    const std::string source = ZENTROK_SOURCE_DIR;
    const std::string readme = between(file_text(source + "/README.md"), "<!-- settings table",
                                       "<!-- end of the settings table");
    EXPECT_EQ(reader_view::markdown_rows(readme), reader_view::markdown_rows(markdown_table()))
        << "README.md's settings table should read:\n"
        << markdown_table();
    const std::string man = between(file_text(source + "/dist/zentrok.6.in"),
                                    ".\\\" settings table", ".\\\" end of the settings table");
    ASSERT_FALSE(man.empty()) << "no settings table in dist/zentrok.6.in";
    EXPECT_EQ(reader_view::rendered_man_page(man), reader_view::rendered_man_page(man_table()))
        << "dist/zentrok.6.in's settings table should read:\n"
        << man_table();
}

// What the table's reading allows: the same cells however the source
// spaces them or spells its delimiter row, and not a cell different.
TEST(SettingsDocs, ATableIsReadAsItsCells)
{
    using reader_view::markdown_rows;
    const auto cells = markdown_rows("| a | b `x|y` |\n|---|---|\n| 1 | 2 \\| 3 |\n");
    const std::vector<reader_view::Row> want = {{"a", "b `x|y`"}, {"1", "2 | 3"}};
    EXPECT_EQ(cells, want);
    EXPECT_EQ(markdown_rows("|a|b `x|y`|\n| :--- | ---: |\n|  1 |   2 \\|  3|\n"), want);
    EXPECT_EQ(markdown_rows("a | b\n| 1 | 2 | 3 |\n")[0], (reader_view::Row{"1", "2", "3"}));
    EXPECT_NE(markdown_rows("| a | b |\n"), markdown_rows("| a | c |\n"));
}
