// Start-up's loading of the resources with and without a sound card: the
// console says it as it always did, and a player without a terminal reads
// it over the title menu (a notice).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "harness.h"
#include "platform/console.h"
#include "platform/overlay/notices.h"
#include "shell/resources.h"
#include "shell/startup.h"

TEST(LoadingSound, NoSoundCardIsSaidOnTheConsoleAndInANotice)
{
    ASSERT_EQ(chdir(ZENTROK_DATA_DIR), 0);
    // with a sound card, the console's line, the notices posted
    struct Case {
        bool card;
        bool said;
        size_t notices;
    };
    for (const Case& c : {Case{true, false, 0}, Case{false, true, 1}}) {
        SCOPED_TRACE(c.card ? "a sound card" : "no sound card");
        harness::reset();
        notices_clear();
        harness::sound_card = c.card;
        harness::start_graphics();
        std::string log;
        console_capture(&log);
        sound_enabled = music_enabled = 1;
        load_resources();
        console_capture(nullptr);
        ASSERT_FALSE(load_failed);
        EXPECT_EQ(log.find("Damn ! No sound card !") != std::string::npos, c.said) << log;
        ASSERT_EQ(notices().size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(notices()[0], "No sound card: the game plays without sound and music.");
        }
        EXPECT_EQ(bool(sound_enabled), c.card);
        // The next case loads them again: these go (the hall of fame is
        // saved into the test's own home), and the next start of the
        // graphics finds no buffer to free.
        unload_resources();
        buffer = nullptr;
    }
}
