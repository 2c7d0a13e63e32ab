// Which of a TrueType face's character maps turns character codes into glyphs.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The first map, in the order the font stores them, that is Windows Unicode
// (3, 1) or Apple Unicode (0, 0), with no preference between the two; null
// when the face has neither.
FT_CharMap unicode_char_map(FT_Face face);
