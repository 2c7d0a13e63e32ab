/*
 * Draws the current notices on an 8-bit copy of the picture, which the caller's NoticeCanvas keeps
 * from one call to the next; with no notices, the picture goes to the presenter directly.
 */
#include "platform/internal/display/notice_present.h"

#include "platform/overlay/notices.h"
#include "platform/overlay/overlay_font.h"

void notice_canvas_free(NoticeCanvas& canvas)
{
    if (canvas.copy) destroy_bitmap(canvas.copy);
    canvas.copy = nullptr;
}

RowBand present_with_notices(Presenter& p, const BITMAP* picture, NoticeCanvas& canvas,
                             const RGB* palette, Screen s, int64_t now_ns)
{
    const std::vector<std::string> lines = notices_to_show(s, now_ns);
    if (lines.empty()) return presenter_present(p, picture);
    // The copy must match the picture's size, so a change of either dimension discards it and a
    // new one is made below.
    if (canvas.copy && (canvas.copy->w != picture->w || canvas.copy->h != picture->h)) {
        destroy_bitmap(canvas.copy);
        canvas.copy = nullptr;
    }
    if (!canvas.copy) canvas.copy = create_bitmap_ex(8, picture->w, picture->h);
    blit(const_cast<BITMAP*>(picture), canvas.copy, 0, 0, 0, 0, picture->w, picture->h);
    draw_notices(canvas.copy, lines, palette, overlay_font());
    return presenter_present(p, canvas.copy);
}
