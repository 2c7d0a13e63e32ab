// The title menu: the program's main loop.
#pragma once

void title_menu();
