#include "game/stars.h"

#include <cstdlib>

#include "shell/resources.h"
#include "shell/startup.h"

namespace {
// One twinkle cycle: steps 1 to 11, shown as image step / 4 (3, 4 and 4 frames).
constexpr int32_t kTwinkleSteps = 11;
constexpr int32_t kTwinkleStepsPerImage = 4;
constexpr int32_t kStarGoneY = 200;    // a star past this row is replaced
constexpr int32_t kStarColumns = 320;  // a replaced star enters at random() % 320
constexpr int32_t kStarEnterY = -30;

void replace_star(STAR& s)
{
    // An odd roll brings a twinkling star at its first step, an even one a
    // rotating star.
    s.frame = int32_t(random() % 2);
    if (s.frame == 0) s.frame = STAR_ROTATING;
    s.x = int32_t(random() % kStarColumns);
    s.y = kStarEnterY;
}
}  // namespace

std::array<STAR, kStarCount> stars{};

void update_stars()
{
    for (STAR& s : stars) {
        s.y += 1;
        if (s.frame == STAR_ROTATING) {
            // Rotating stars fall twice as fast and turn by their y.
            s.y += 1;
            rotate_sprite(draw_target, img_hviezda, s.x, s.y, itofix(s.y));
        } else {
            s.frame += 1;
            if (s.frame > kTwinkleSteps) s.frame = 1;
            draw_sprite(draw_target, img_star[s.frame / kTwinkleStepsPerImage], s.x, s.y);
        }
        if (s.y > kStarGoneY) replace_star(s);
    }
}
