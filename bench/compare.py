#!/usr/bin/env python3
"""Runs the benchmarks named in the baseline (or reads their JSON output) and compares each figure with
bench/baseline.json (the fastest of three repetitions, as the machine is shared): a time worse than its tolerance (default 25 %, timings are noisy on a shared machine)
an engine-over-bare ratio worse than the same, a frame time ("..._ms") worse than the same and over a 60 Hz
frame, or a count (allocations, slowFrames) above its baseline is reported and makes the exit status 1.

  bench/compare.py [--build DIR] [--update]     run every program of the baseline from DIR/bench (build/)
  bench/compare.py --json PROGRAM=FILE ...      compare output already written with --benchmark_out
  --update writes the run's figures as the new baseline (keeping each entry's tolerance).
"""
import argparse, json, os, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))
BASELINE = os.path.join(HERE, "baseline.json")


def run(build, program):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([os.path.join(build, "bench", program), "--benchmark_format=json",
                          "--benchmark_repetitions=3"],
                         capture_output=True, text=True, env=env, check=True).stdout
    return json.loads(out)


def figures(report):
    """name -> {"time": ns per iteration (cpu), counter: value}"""
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    result = {}
    for b in report.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        f = {"time_ns": b["cpu_time"] * scale[b.get("time_unit", "ns")]}
        for k, v in b.items():
            if "alloc" in k.lower() or k.endswith("/draw") or k == "ratio" or k.endswith("_ms") or k == "slowFrames":
                f[k] = v
        name = b.get("run_name", b["name"])
        if name in result:  # a repetition: the fastest time, the fewest allocations
            f = {k: min(v, result[name].get(k, v)) for k, v in f.items()}
        result[name] = f
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--json", nargs="*", default=[])
    ap.add_argument("--update", action="store_true")
    args = ap.parse_args()
    with open(BASELINE) as f:
        baseline = json.load(f)

    current = {}
    if args.json:
        for item in args.json:
            program, path = item.split("=", 1)
            with open(path) as f:
                current[program] = figures(json.load(f))
    else:
        for program in baseline["programs"]:
            current[program] = figures(run(args.build, program))

    worse = 0
    for program, entries in baseline["programs"].items():
        for name, base in entries.items():
            now = current.get(program, {}).get(name)
            if now is None:
                print(f"MISSING {program} {name}")
                worse += 1
                continue
            tolerance = base.get("tolerance", baseline.get("tolerance", 0.25))
            for key, value in base.items():
                if key == "tolerance" or key not in now:
                    continue
                got = now[key]
                if key == "time_ns":
                    bad = got > value * (1 + tolerance)
                    line = f"{program} {name}: {got / 1e3:.2f} us against {value / 1e3:.2f} us ({got / value - 1:+.0%})"
                elif key == "ratio":  # engine time over bare Box2D time: as noisy as a time
                    bad = got > value * (1 + tolerance)
                    line = f"{program} {name}: ratio {got:.2f} against {value:.2f}"
                elif key.endswith("_ms"):  # a frame's time: worse past the tolerance, or past a 60 Hz frame
                    bad = got > max(value * (1 + tolerance), 1000 / 60)
                    line = f"{program} {name}: {key} {got:.2f} against {value:.2f}"
                else:
                    bad = got > value * 1.05 + 1e-9  # averages over a timed run wobble a little
                    line = f"{program} {name}: {key} {got:g} against {value:g}"
                print(("WORSE " if bad else "ok    ") + line)
                worse += bad

    if args.update:
        for program, entries in baseline["programs"].items():
            for name in list(entries):
                if name in current.get(program, {}):
                    keep = {k: v for k, v in entries[name].items() if k == "tolerance"}
                    entries[name] = {**current[program][name], **keep}
        with open(BASELINE, "w") as f:
            json.dump(baseline, f, indent=2, sort_keys=True)
            f.write("\n")
        print(f"baseline written: {BASELINE}")
    return 1 if worse and not args.update else 0


if __name__ == "__main__":
    sys.exit(main())
