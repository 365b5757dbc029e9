#!/usr/bin/env python3
"""Windowed start to the first drawn frame, with the software renderer, under a virtual X server: runs the
game to its second frame RUNS times and prints the fastest and the median of its "First frame drawn" log
line (measured from the program's static initialisation) and the shared objects it had loaded by then.

  bench/startup.py [--build DIR] [--runs N]     needs xvfb-run (apt-get install xvfb)
"""
import argparse, os, re, shutil, statistics, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    if not shutil.which("xvfb-run"):
        print("xvfb-run is missing (apt-get install xvfb)", file=sys.stderr)
        return 2
    game = os.path.join(args.build, "gatecrash")
    env = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    times, libraries = [], set()
    with tempfile.TemporaryDirectory() as tmp:
        log, settings = os.path.join(tmp, "start.log"), os.path.join(tmp, "settings.yaml")
        for _ in range(args.runs):
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1600x900x24", game, "--frames", "2",
                            "--settings", settings, "--log", log], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(log) as f:
                m = re.search(r"First frame drawn (\d+) ms after start, (\d+) shared objects", f.read())
            if not m:
                print("no first-frame line in the log", file=sys.stderr)
                return 1
            times.append(int(m.group(1)))
            libraries.add(int(m.group(2)))
    print(f"first frame: fastest {min(times)} ms, median {statistics.median(times):.0f} ms over {len(times)} runs; "
          f"shared objects loaded: {', '.join(map(str, sorted(libraries)))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
