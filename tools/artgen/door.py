#!/usr/bin/env python3
"""Writes door.jpg, the door of the scene-change doors: 568 by 640, a
wooden panel with a dark frame. Uses SDL2_image through ctypes, which the
engine links anyway. The file is committed; this runs again only when the
art changes."""

import ctypes
import ctypes.util
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base", "trans")
W, H = 568, 640


class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]


def main():
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2") or "libSDL2-2.0.so.0")
    img = ctypes.CDLL(ctypes.util.find_library("SDL2_image") or "libSDL2_image-2.0.so.0")
    sdl.SDL_CreateRGBSurfaceWithFormat.restype = ctypes.c_void_p
    sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_uint32]
    sdl.SDL_FillRect.argtypes = [ctypes.c_void_p, ctypes.POINTER(Rect), ctypes.c_uint32]
    img.IMG_SaveJPG.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    rgb888 = 0x16161804  # SDL_PIXELFORMAT_RGB888
    surface = sdl.SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, rgb888)

    def fill(x, y, w, h, r, g, b):
        sdl.SDL_FillRect(surface, ctypes.byref(Rect(x, y, w, h)), (r << 16) | (g << 8) | b)

    fill(0, 0, W, H, 60, 36, 20)             # frame
    fill(24, 24, W - 48, H - 48, 128, 80, 44)  # panel
    for i in range(1, 6):                      # planks
        fill(24, 24 + i * (H - 48) // 6, W - 48, 4, 96, 58, 30)
    fill(W - 90, H // 2 - 40, 30, 80, 200, 170, 60)  # handle, near the seam
    if img.IMG_SaveJPG(surface, os.path.join(HERE, "door.jpg").encode(), 90) != 0:
        raise SystemExit("IMG_SaveJPG failed")
    sdl.SDL_FreeSurface(surface)


if __name__ == "__main__":
    main()
