"""Records the replay fixtures of tests/game/replays with the real program:
each game of replay_games.GAMES is played with keys under Xvfb, recorded
with a picture hash per frame, and copied in as NAME.zkr. Run it when a
change to the game's behaviour is on purpose:

    cmake --build build && \\
    ZENTROK_BINARY=build/zentrok ZENTROK_DATA_DIR=data \\
        python3 tests/e2e/record_replay_fixtures.py

then check the new pictures with `ctest -R replay_fixtures` and commit."""

import os
import shutil
import sys
import tempfile
import unittest

for var in ("ZENTROK_BINARY", "ZENTROK_DATA_DIR"):
    if os.environ.get(var):
        os.environ[var] = os.path.abspath(os.environ[var])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import replay_games as rg  # noqa: E402
from game_run import GameTest  # noqa: E402
from scores import file_bytes, score_path, table_of, write  # noqa: E402
from xsession import GameFolder, XSession, allegro_config  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "replays")


class Record(GameTest):
    def test_record(self):
        os.makedirs(OUT, exist_ok=True)
        for name, moves in rg.GAMES.items():
            home = tempfile.mkdtemp(prefix="zentrok-fixture-")
            self.addCleanup(shutil.rmtree, home, True)
            allegro_config(home, capture=os.path.join(home, "capture.raw"))
            with XSession() as xs, GameFolder() as folder:
                write(score_path(folder), file_bytes(table_of(-1)))
                status = rg.play(self, xs, folder, home, moves, name=name.replace("_", "")[:13],
                                 ZENTROK_REPLAY_FRAME_HASHES="1")
            files = rg.replays(home)
            self.assertEqual((status, len(files)), (0, 1), name)
            shutil.copy(files[0], os.path.join(OUT, name + ".zkr"))
            print("%s: %s (%d bytes)" % (name, os.path.basename(files[0]),
                                         os.path.getsize(files[0])))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
