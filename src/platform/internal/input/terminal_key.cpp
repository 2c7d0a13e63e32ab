#include "platform/internal/input/terminal_key.h"

#include <termios.h>
#include <unistd.h>

int terminal_wait_key()
{
    if (!isatty(STDIN_FILENO)) return 0;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    // Keys typed before the prompt appeared must not end the wait at once.
    tcflush(STDIN_FILENO, TCIFLUSH);

    unsigned char c = 0;
    ssize_t n = read(STDIN_FILENO, &c, 1);  // a signal ends the wait (EINTR)
    // A key such as an arrow sends several bytes: drop the rest of them.
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return n == 1 ? c : 0;
}
