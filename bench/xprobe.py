"""What the X server shows and what a person presses, for the player's-figures
benchmark: the server's own framebuffer (Xvfb -fbdir keeps it in a file that
we map, so that reading its pixels costs the server nothing), and key
presses through XTest, each with the CLOCK_MONOTONIC time it was sent."""

import ctypes
import mmap
import os
import struct
import time

FBDIR_ARGS = ["-fbdir"]  # followed by a folder: Xvfb keeps Xvfb_screen0 there


class Framebuffer:
    """Screen 0 of an Xvfb started with -fbdir DIR -br (black root)."""

    def __init__(self, folder):
        path = os.path.join(folder, "Xvfb_screen0")
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, prot=mmap.PROT_READ)
        head = struct.unpack(">25I", self.map[:100])
        header_size, self.width, self.height = head[0], head[4], head[5]
        self.bpp, self.pitch, ncolours = head[11], head[12], head[19]
        self.data = header_size + ncolours * 12
        assert self.bpp == 32, "the benchmark reads 32-bit screens"
        self.zeros = bytes(self.pitch * self.height)

    def close(self):
        self.map.close()
        self.file.close()

    def row(self, y, x0=0, x1=None):
        """The pixels of row y from x0 to x1, 4 bytes each (B, G, R, 0)."""
        x1 = self.width if x1 is None else x1
        at = self.data + y * self.pitch
        return self.map[at + 4 * x0:at + 4 * x1]

    def anything_shown(self):
        """Whether any pixel of the screen is not black."""
        return self.map[self.data:self.data + len(self.zeros)] != self.zeros


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


class Keyboard:
    """Key presses and releases sent to a display through XTest."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.d = self.x11.XOpenDisplay(display.encode())
        assert self.d, "cannot open " + display

    def send(self, keysym, down):
        """Presses (down) or releases a key; the time it went to the server."""
        code = self.x11.XKeysymToKeycode(self.d, self.x11.XStringToKeysym(keysym.encode()))
        self.xtst.XTestFakeKeyEvent(self.d, code, 1 if down else 0, 0)
        self.x11.XFlush(self.d)
        return monotonic_ns()

    def close(self):
        self.x11.XCloseDisplay(self.d)


def frames(log_path, gap_ns=2000000):
    """The start of each frame's pictures on the server (damage_log's times,
    those within gap_ns of the one before them belonging to the same frame)."""
    try:
        with open(log_path, "rb") as f:
            raw = f.read()
    except OSError:
        return []
    times = struct.unpack("<%dq" % (len(raw) // 8), raw[:len(raw) // 8 * 8])
    starts = []
    for t in times:
        if not starts or t - last > gap_ns:
            starts.append(t)
        last = t
    return starts


def longest_run(row):
    """Where the longest run of non-black pixels of a row begins, and its length."""
    best, best_at, run, at = 0, -1, 0, 0
    for x in range(len(row) // 4):
        if row[4 * x:4 * x + 3] != b"\0\0\0":
            if run == 0:
                at = x
            run += 1
            if run > best:
                best, best_at = run, at
        else:
            run = 0
    return best_at, best
