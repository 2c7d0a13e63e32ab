// A palette component as the player sees it. The palette keeps the VGA
// DAC's 6-bit components (0-63); the window shows each as the 8-bit level
// with its top bits repeated into the low ones (63 -> 255, 32 -> 130,
// 16 -> 65), so that a reader who divides by 4 gets the 6-bit value back.
// The window, the data tools' GIF tables and icons, the preview pictures
// and the tests all widen with this.
#pragma once

constexpr int widen_6_to_8(int c6) { return (c6 << 2) | (c6 >> 4); }
