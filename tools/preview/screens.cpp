#include "preview/screens.h"

#include <cmath>
#include <cstdio>

#include "preview/datafile_images.h"

namespace preview {

namespace {

BITMAP* I(const Art& a, const char* name) { return a.img.at(name); }

void status_line(BITMAP* out, const Art& a, int score, int lives, int ratio) {
    char text[64];
    std::snprintf(text, sizeof text, "Score : %d", score);
    draw_text(out, a.font_small, text, 1, 0, 15);
    std::snprintf(text, sizeof text, "Lifes: %d", lives);
    draw_text(out, a.font_small, text, 126, 0, 11);
    std::snprintf(text, sizeof text, "Ratio: %d %c", ratio, '%');
    draw_text(out, a.font_small, text, 210, 0, 12);
}

}  // namespace

void compose_title(BITMAP* out, const Art& a, int c, int selected) {
    static const char* const kUpper[] = {"GAME", "HALL OF FAME", "QUIT"};
    static const char* const kLower[] = {"Game", "Hall of fame", "Quit"};
    static const int kTextY[] = {80, 110, 150}, kCursorY[] = {90, 120, 160};
    blit(I(a, "Intro"), out, 0, 0, 0, 0, 320, 200);
    draw_sprite(out, I(a, "Logo"), static_cast<int>(40 + 20 * std::sin(c / 40.0)),
                static_cast<int>(10 + 5 * std::cos(c / 30.0)));
    const int sel_x = static_cast<int>(70 + 15 * std::sin(c / 5.0));
    const int other_x = static_cast<int>(70 + 3 * std::sin(c / 20.0));
    for (int i = 0; i < 3; ++i) {
        if (i == selected) {
            draw_text(out, a.font_big, kUpper[i], sel_x, kTextY[i], 68);
            rotate_sprite(out, I(a, "Hviezda"), 0, kCursorY[i], itofix(c));
        } else {
            draw_text(out, a.font_big, kLower[i], other_x, kTextY[i], 42);
        }
    }
}

void compose_game(BITMAP* out, const Art& a, bool last_frame) {
    clear_to_color(out, 0);
    // twinkling stars at different steps of their cycle, two rotating ones
    static const int kStars[][3] = {{22, 40, 2}, {61, 131, 5}, {97, 24, 9}, {143, 168, 3}, {188, 92, 7},
                                    {231, 146, 10}, {262, 37, 4}, {300, 110, 8}};
    for (const auto& s : kStars) {
        static const char* const kImg[] = {"Star1", "Star2", "Star3"};
        draw_sprite(out, I(a, kImg[s[2] / 4]), s[0], s[1]);
    }
    rotate_sprite(out, I(a, "Hviezda"), 40, 84, itofix(84));
    rotate_sprite(out, I(a, "Hviezda"), 276, 160, itofix(160));
    draw_sprite(out, I(a, "Lekar"), 212, 58);   // heal falling
    draw_sprite(out, I(a, "Minca"), 81, 122);   // coin swaying down
    draw_sprite(out, I(a, "Alien2"), 176, 96);  // bombs
    if (!last_frame) draw_sprite(out, I(a, "Alien2"), 118, 150);
    rotate_sprite(out, I(a, "Alien1"), 166, 46, itofix(166));
    if (last_frame) {
        // the bomb that took the last life has just struck the base
        draw_sprite(out, I(a, "Base1"), 130, 180);
        draw_sprite(out, I(a, "Rocket1"), 143, 156);
        draw_sprite(out, I(a, "Fire"), 118, 166);
        status_line(out, a, 27, 0, 71);
    } else {
        draw_sprite(out, I(a, "Rocket2"), 143, 96);  // rocket in flight
        draw_sprite(out, I(a, "Base1"), 130, 180);
        status_line(out, a, 27, 3, 71);
    }
}

void compose_hall_of_fame(BITMAP* out, const Art& a) {
    struct Row {
        const char* name;
        int score, ratio;
    };
    static const Row kRows[10] = {{"Katka", 212, 83}, {"Miro", 187, 79}, {"Zuzana", 150, 74}, {"Peter", 121, 70},
                                  {"Ondrej", 96, 66},  {"Lucia", 71, 61}, {"Anonymous", 48, 55}, {"Jano", 30, 47},
                                  {"Eva", 12, 38},     {"Anonymous", 0, 0}};
    blit(I(a, "Score"), out, 0, 0, 0, 0, 320, 200);
    draw_text(out, a.font_small, "Hi-Score", 120, 0, 15);
    draw_text(out, a.font_small, "Name", 10, 20, 14);
    draw_text(out, a.font_small, "Score", 150, 20, 11);
    draw_text(out, a.font_small, "Kill ratio", 230, 20, 12);
    char text[32];
    for (int i = 0; i < 10; ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            const int d = pass == 0 ? 2 : 0;
            const int y = 40 + 15 * i + d;
            draw_text(out, a.font_small, kRows[i].name, 10 + d, y, pass == 0 ? 0 : 64 - i);
            std::snprintf(text, sizeof text, "%d", kRows[i].score);
            draw_text(out, a.font_small, text, 160 + d, y, pass == 0 ? 0 : 63 - i);
            std::snprintf(text, sizeof text, "%d %c", kRows[i].ratio, '%');
            draw_text(out, a.font_small, text, 240 + d, y, pass == 0 ? 0 : 62 - i);
        }
    }
}

void compose_name_entry(BITMAP* out, const Art& a) {
    blit(I(a, "Score"), out, 0, 0, 0, 0, 320, 200);
    draw_text(out, a.font_small, "Hi-Score", 130, 20, 14);
    draw_text(out, a.font_small, "Enter your name", 89, 49, 211);
    draw_text(out, a.font_small, "Enter your name", 90, 50, 12);
    draw_text(out, a.font_small, "Katka", 100, 80, 10);
    draw_text(out, a.font_small, "<", 100 + a.font_small.text_length("Katka"), 80, 10);
}

void compose_game_over(BITMAP* out, const Art& a) {
    compose_game(out, a, true);
    draw_text_centre(out, a.font_big, "HAHA !", 160, 40, 214);
    draw_text_centre(out, a.font_big, "HAHA !", 156, 38, 40);
    draw_text_centre(out, a.font_small, "Zentrok team", 160, 90, 11);
    draw_text_centre(out, a.font_small, "www.zentrok.example.org", 160, 110, 10);
    draw_text_centre(out, a.font_small, "team@zentrok.example.org", 160, 130, 14);
    draw_text_centre(out, a.font_small, "play@zentrok.example.org", 160, 150, 14);
    static const char* const kTorch[] = {"Fakla1", "Fakla2", "Fakla3"};
    for (const char* frame : kTorch) {
        draw_sprite(out, I(a, frame), 20, 50);
        draw_sprite(out, I(a, frame), 290, 50);
    }
}

}  // namespace preview
