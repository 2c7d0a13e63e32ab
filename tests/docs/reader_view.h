// The project's documents as a reader sees them, for the tests that check
// what they say: a manual page as man shows it (rendered by groff), a
// Markdown table as its cells, any text with its line breaks and runs of
// spaces read as one space. A test of what a document says then fails for
// what a reader would see wrong, never for how its source spells it.
#pragma once

#include <string>
#include <vector>

namespace reader_view {
// The man page source (roff, with or without its .TH line) as man shows it
// on a terminal: one long line per paragraph, bold and underline kept as
// the terminal's overstrikes, no hyphenation. Throws when groff fails.
std::string rendered_man_page(const std::string& roff);
// The text with overstrikes taken out (what the eye reads).
std::string plain(const std::string& rendered);
// Every run of white space, line breaks included, as one space; no space at
// either end.
std::string one_line(const std::string& text);

// The rows of the Markdown tables in text, each as its trimmed cells (a
// pipe inside backticks or after a backslash is part of its cell); the
// delimiter rows ("|---|:-:|") are left out.
using Row = std::vector<std::string>;
std::vector<Row> markdown_rows(const std::string& text);
}  // namespace reader_view
