/*
 * Picks a character map by its platform and encoding ids alone, without selecting it on the face.
 */
#include "loaders/char_map.h"

namespace {
constexpr FT_UShort windows_platform = 3, windows_unicode = 1;
constexpr FT_UShort apple_platform = 0, apple_unicode = 0;
}  // namespace

// The returned map belongs to the face and dies with it.
FT_CharMap unicode_char_map(FT_Face face)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == windows_platform && map->encoding_id == windows_unicode) ||
            (map->platform_id == apple_platform && map->encoding_id == apple_unicode))
            return map;
    }
    return nullptr;
}
