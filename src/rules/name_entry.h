// The name a hall-of-fame entry is typed with: its length limit, which the
// name entry keeps and the pad's way of typing must know, so that it never
// replaces a character it did not type.
#pragma once

// Characters; the name's buffer adds a zero byte.
constexpr int kNameLength = 13;
