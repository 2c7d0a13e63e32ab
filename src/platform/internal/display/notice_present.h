// Presenting the game's picture with the notices over it (overlay/notices.h)
// and the line of keys under it (settings/key_hints.h): the picture is
// copied, they are drawn on the copy, and the copy is
// presented, so the game's own picture never holds them and the presenter
// sends the game's own rows again once they have gone.
#pragma once

#include <cstdint>

#include "platform/internal/display/presenter.h"
#include "platform/screen_tag.h"

struct NoticeCanvas {
    BITMAP* copy = nullptr;  // the picture with the notices, made when first needed
};
// Before the game library goes (it must free the copy).
void notice_canvas_free(NoticeCanvas& canvas);

// presenter_present of `picture`, or of a copy with the notice that
// notice_to_show(s, now_ns) gives and the line key_hint gives, drawn in `palette` and the overlay font.
RowBand present_with_notices(Presenter& p, const BITMAP* picture, NoticeCanvas& canvas,
                             const RGB* palette, Screen s, int64_t now_ns);
