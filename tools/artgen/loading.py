#!/usr/bin/env python3
"""Writes the update screen's stand-in pictures: icon/loading/bg.jpg, the
background (1136 by 640, a dusk sky over dark hills), and
icon/loading/first.jpg, the splash (a plain title card). Uses SDL2_image
through ctypes, as door.py does. The files are committed; this runs again
only when the art changes."""

import ctypes
import ctypes.util
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "icon", "loading")
W, H = 1136, 640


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
    os.makedirs(HERE, exist_ok=True)

    def picture(name, draw):
        surface = sdl.SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, rgb888)

        def fill(x, y, w, h, r, g, b):
            sdl.SDL_FillRect(surface, ctypes.byref(Rect(x, y, w, h)), (r << 16) | (g << 8) | b)

        draw(fill)
        if img.IMG_SaveJPG(surface, os.path.join(HERE, name).encode(), 88) != 0:
            raise SystemExit("IMG_SaveJPG failed")
        sdl.SDL_FreeSurface(surface)

    def background(fill):
        bands = 40
        for i in range(bands):  # sky: deep blue at the top to warm at the horizon
            t = i / (bands - 1)
            fill(0, i * H // bands, W, H // bands + 1, int(24 + 150 * t), int(32 + 70 * t), int(70 + 20 * t))
        for k, (centre, top, spread) in enumerate([(260, 430, 3.0), (640, 390, 4.0), (980, 450, 2.5)]):  # hills
            for y in range(top, H, 4):
                half = int((y - top) * spread) + 40
                fill(centre - half, y, 2 * half, 4, 20 + 8 * k, 26 + 8 * k, 36 + 8 * k)

    def splash(fill):
        fill(0, 0, W, H, 16, 18, 26)
        fill(W // 2 - 260, H // 2 - 70, 520, 140, 150, 104, 40)
        fill(W // 2 - 250, H // 2 - 60, 500, 120, 30, 34, 48)
        fill(W // 2 - 200, H // 2 - 6, 400, 12, 196, 136, 40)

    picture("bg.jpg", background)
    picture("first.jpg", splash)


if __name__ == "__main__":
    main()
