"""The art scripts' JPEG writer: baseline, three components without
subsampling, every 8 x 8 block one flat colour (only its DC coefficient is
coded), so it needs no DCT and no libraries and gives the same bytes on
every run. Good for stand-in grounds seen from afar."""

import struct


def _ycc(r, g, b):
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    return y, cb, cr


class _Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = self.n = 0

    def flush(self):
        while self.n:
            self.put(1, 1)


# DC: the twelve size categories, each a 4-bit code (0000 .. 1011).
_DC_COUNTS = [0, 0, 0, 12] + [0] * 12
_DC_SYMBOLS = list(range(12))
# AC: only the end-of-block symbol, code "0".
_AC_COUNTS = [1] + [0] * 15
_AC_SYMBOLS = [0]


def _segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def jpeg_bytes(width, height, block_colour):
    """block_colour(bx, by) -> (r, g, b) for block column bx and row by, rows
    counted from the top."""
    head = b"\xff\xd8"
    head += _segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    head += _segment(0xDB, b"\x00" + b"\x01" * 64)
    head += _segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    head += _segment(0xC4, b"\x00" + bytes(_DC_COUNTS) + bytes(_DC_SYMBOLS) +
                     b"\x10" + bytes(_AC_COUNTS) + bytes(_AC_SYMBOLS))
    head += _segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00")
    bits = _Bits()
    pred = [0, 0, 0]
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            for k, v in enumerate(_ycc(*block_colour(bx, by))):
                dc = int(round(8 * (v - 128)))
                dc = max(-2047, min(2047, dc))
                diff = dc - pred[k]
                pred[k] = dc
                size = abs(diff).bit_length()
                bits.put(size, 4)
                if size:
                    bits.put(diff if diff > 0 else diff + (1 << size) - 1, size)
                bits.put(0, 1)  # end of block
    bits.flush()
    return head + bytes(bits.out) + b"\xff\xd9"


def write_jpeg(path, width, height, block_colour):
    with open(path, "wb") as f:
        f.write(jpeg_bytes(width, height, block_colour))
