#!/usr/bin/env python3
"""Halves the generated music for the browser build: mono at half the sample rate, a quarter of the bytes.

Music is the bulk of the first download (minutes of 16-bit stereo WAV); the output converts it back to its
own format as it streams it. Files that are not 16-bit PCM at an even rate are copied as they are.
"""
import argparse
import array
import os
import shutil
import sys
import wave


def shrink(src, dst):
    with wave.open(src, "rb") as w:
        channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        if width != 2 or rate % 2 or channels not in (1, 2):
            shutil.copyfile(src, dst)
            return
        samples = array.array("h", w.readframes(frames))
    if sys.byteorder == "big":
        samples.byteswap()
    mono = samples if channels == 1 else [(samples[i] + samples[i + 1]) // 2 for i in range(0, len(samples) - 1, 2)]
    # Averaging each pair of samples filters what the lower rate cannot carry.
    half = array.array("h", ((mono[i] + mono[i + 1]) // 2 for i in range(0, len(mono) - 1, 2)))
    if sys.byteorder == "big":
        half.byteswap()
    with wave.open(dst, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate // 2)
        out.writeframes(half.tobytes())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("src")
    ap.add_argument("dst")
    ap.add_argument("--stamp", required=True)
    args = ap.parse_args()
    os.makedirs(args.dst, exist_ok=True)
    for name in sorted(os.listdir(args.dst)):
        if not os.path.exists(os.path.join(args.src, name)):
            os.remove(os.path.join(args.dst, name))  # a tune that is gone from the game
    for name in sorted(os.listdir(args.src)):
        if name.endswith(".wav"):
            shrink(os.path.join(args.src, name), os.path.join(args.dst, name))
        else:
            shutil.copyfile(os.path.join(args.src, name), os.path.join(args.dst, name))
    with open(args.stamp, "w") as f:
        f.write("done\n")


if __name__ == "__main__":
    main()
