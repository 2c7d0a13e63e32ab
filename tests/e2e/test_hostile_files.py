"""Hostile files against the real program: a datafile whose object list lies
(a long NAME property, a negative object size, a negative name length), a
GIF with a 65535x32767 logical screen, and SCORE.DAT as a FIFO or as a link
to a device. Each ends with its message and exit status 0, never a crash
or a hang, and SCORE.DAT is left as it was."""

import os
import stat
import struct
import unittest

from game_run import GameTest
from player import Player
from scores import file_bytes, read, score_path, table_of, write
from test_failed_startup import CLOSING, ERROR_LINE, sgr
from test_loading_log import FONTS, START
from xsession import GameFolder, XSession, game_env

TABLE = file_bytes(table_of(-1))
HEADER = 12  # "slh.", "ALL.", the object count


def first_name_property(data):
    """Offset of the first object's NAME property ("prop" "NAME" length)."""
    at = data.index(b"propNAME", HEADER)
    return at


def long_name(data, length=4000):
    at = first_name_property(data)
    (old,) = struct.unpack(">i", data[at + 8:at + 12])
    return data[:at + 8] + struct.pack(">i", length) + b"A" * length + data[at + 12 + old:]


def negative_name_length(data):
    at = first_name_property(data)
    return data[:at + 8] + struct.pack(">i", -1) + data[at + 12:]


def negative_size(data, size=-0x7FFFFFF0):
    """The first object's stored size: the lookup skips by it (and reads
    wild memory for this one)."""
    at = first_name_property(data)
    (length,) = struct.unpack(">i", data[at + 8:at + 12])
    size_at = at + 12 + length + 4  # after the name, the object's type
    return data[:size_at] + struct.pack(">i", size) + data[size_at + 4:]


def huge_gif_screen(data, object_name=b"Base1"):
    at = data.index(b"propNAME" + struct.pack(">i", len(object_name)) + object_name)
    gif = data.index(b"GIF8", at)
    return data[:gif + 6] + struct.pack("<HH", 65535, 32767) + data[gif + 10:]


def failed_start(name):
    return (START + FONTS + "Loading images " + "\r\n" + sgr(91, blink=True) + name +
            " not LOADED !\r\n" + "!!!!! ERROR !!!! - Press any key to continue !" + sgr(37) +
            "".join(CLOSING) + ERROR_LINE)


class HostileDatafiles(GameTest):
    CASES = [
        ("a NAME property of 4000 bytes", long_name),
        ("a NAME property of 600 bytes", lambda d: long_name(d, 600)),
        ("a negative object size", negative_size),
        ("an object size of -16", lambda d: negative_size(d, -16)),
        ("a NAME length of -1", negative_name_length),
        ("a GIF logical screen of 65535x32767", huge_gif_screen),
    ]

    def test_each_gives_the_not_loaded_message(self):
        with XSession(window_manager=False) as xs:
            for what, damage in self.CASES:
                with self.subTest(what), GameFolder() as folder:
                    path = os.path.join(folder, "ZENTROK.DAT")
                    with open(path, "rb") as f:
                        data = f.read()
                    write(path, damage(data))
                    write(score_path(folder), TABLE)
                    game = self.run_to_end(xs, folder=folder,
                                           env=game_env(xs.env, folder, HOME=folder))
                    self.assertEqual(game.poll(), 0, game.err()[-2000:])
                    self.assertEqual(game.out(), failed_start("Zentrok.dat#Base1"))
                    self.assertEqual(read(score_path(folder)), TABLE)


class ScoreFileThatIsNoFile(GameTest):
    def device_node(self, folder):
        """A device to link to: a null device of the test's own when root may
        make one, so that a faulty save could never replace /dev/null."""
        if os.geteuid() == 0:
            node = os.path.join(folder, "null-device")
            os.mknod(node, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
            return node
        return "/dev/null"

    def test_a_fifo_or_a_device_link_is_neither_read_nor_replaced(self):
        with XSession() as xs:
            for kind in ("fifo", "device link"):
                with self.subTest(kind), GameFolder() as folder:
                    path = score_path(folder)
                    if kind == "fifo":
                        os.mkfifo(path)
                        target = path
                    else:
                        target = self.device_node(folder)
                        os.symlink(target, path)
                    player = Player.start(self, xs, folder)  # no hang in open()
                    self.assertEqual(player.quit_from_menu(), 0)
                    out = player.game.out()
                    self.assertTrue(out.endswith(
                        "\x1b[0;91;40mScores not saved: not a regular file\r\n\x1b[0;37;40m"),
                        out[-200:])
                    if kind == "fifo":
                        self.assertTrue(stat.S_ISFIFO(os.lstat(path).st_mode))
                    else:
                        self.assertEqual(os.readlink(path), target)
                        self.assertTrue(stat.S_ISCHR(os.lstat(target).st_mode))
                    self.assertEqual([n for n in os.listdir(folder) if "SCORE.DAT." in n], [])


if __name__ == "__main__":
    unittest.main()
