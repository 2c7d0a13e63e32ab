// The title menu: the program's main loop. Shows the title picture with the
// three items Game, Hall of fame and Quit until the player quits, then fades
// the palette to black and returns, leaving the music playing. O or F10 opens
// the options screen over it.
#pragma once

void title_menu();
