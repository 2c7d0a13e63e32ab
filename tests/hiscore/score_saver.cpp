// The game's own score-file code in a loop, for the stress run that kills it
// at random moments (stress_saves.py):
//   score_saver PATH save-loop   load, then insert "S<k>" with score k and
//                                save, for k = 1, 2, ... until killed
//   score_saver PATH start       the start-up's load alone (which removes
//                                what a killed save left behind)
#include <cstdio>
#include <cstring>
#include <string>

#include "hiscore/hiscore.h"

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    static HISCORE table[kHiscoreEntries];
    hiscore_reset(table);
    hiscore_load(table, argv[1]);
    if (std::strcmp(argv[2], "start") == 0) return 0;
    for (int k = 1;; ++k) {
        const std::string name = "S" + std::to_string(k);
        hiscore_insert(table, name.c_str(), k, k % 101);
        hiscore_save(table, argv[1]);
        std::printf("%d %s\n", k, hiscore_save_problem().c_str());
        std::fflush(stdout);
    }
}
