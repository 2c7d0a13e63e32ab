// Standard input, output and error as the program expects them: open. A
// launcher may start it with one closed (`zentrok >&-`); the next file opened
// would then take that number, and text meant for the console would go into
// it (the X connection, a save in progress).
#pragma once

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (for
// reading, writing and writing). Called first thing in main.
void open_standard_streams();
