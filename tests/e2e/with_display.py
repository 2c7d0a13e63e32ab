"""Runs a command under an X server of its own: with_display.py CMD ARGS...

Stands in for `xvfb-run -a`, which can pick the same display for two runs
started at once (the second server fails and its command talks to the
first, until that one goes away). The server is started with -displayfd,
which takes a free display without a race, and -noreset, so that a test
program opening and closing the game library several times never meets
the server in the middle of its reset."""

import subprocess
import sys

from xsession import XSession

if __name__ == "__main__":
    with XSession(window_manager=False) as xs:
        sys.exit(subprocess.run(sys.argv[1:], env=xs.env).returncode)
