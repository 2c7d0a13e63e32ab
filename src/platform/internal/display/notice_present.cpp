/*
 * Checks whether a notice, a flash or a key hint is due, and passes the picture straight to the
 * presenter when none is. Otherwise it copies the picture into a canvas that is kept between calls
 * and draws on that.
 */
#include "platform/internal/display/notice_present.h"

#include "platform/internal/input/input_device.h"
#include "platform/settings/key_hints.h"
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
    const std::optional<NoticeTurn> turn = notice_to_show(s, now_ns);
    const std::optional<std::string> flash = flash_to_show(now_ns);
    const std::string hint = key_hint(s, input_device_in_use());
    if (!turn && !flash && hint.empty()) return presenter_present(p, picture);
    // The canvas is reused only while its size matches; a picture of another size drops it, and
    // the next line makes a new one.
    if (canvas.copy && (canvas.copy->w != picture->w || canvas.copy->h != picture->h)) {
        destroy_bitmap(canvas.copy);
        canvas.copy = nullptr;
    }
    if (!canvas.copy) canvas.copy = create_bitmap_ex(8, picture->w, picture->h);
    blit(const_cast<BITMAP*>(picture), canvas.copy, 0, 0, 0, 0, picture->w, picture->h);
    // A flash takes the place of a turn due at the same moment, while the hint is drawn in either
    // case.
    if (flash)
        draw_flash(canvas.copy, *flash, palette, overlay_font());
    else if (turn)
        draw_notice(canvas.copy, *turn, palette, overlay_font());
    draw_key_hint(canvas.copy, hint, palette, overlay_font());
    return presenter_present(p, canvas.copy);
}
