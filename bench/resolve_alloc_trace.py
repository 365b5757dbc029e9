#!/usr/bin/env python3
"""Reads BENCH_ALLOC_TRACE output on stdin and prints each distinct allocation stack, most frequent first,
with the program's frames resolved by addr2line.  BENCH_ALLOC_TRACE=1 bench_x 2>&1 >/dev/null | resolve_alloc_trace.py"""
import collections, re, subprocess, sys

stacks, current = collections.Counter(), []
for line in sys.stdin:
    if line.startswith("---- allocation"):
        if current: stacks[tuple(current)] += 1
        current = []
    elif m := re.match(r"(\S+?)\((?:[^)+]*)\+(0x[0-9a-f]+)\)", line):
        current.append((m.group(1), m.group(2)))
if current: stacks[tuple(current)] += 1

cache = {}
def resolve(binary, offset):
    if (binary, offset) not in cache:
        if binary.startswith("/lib") or binary.startswith("/usr"):
            cache[binary, offset] = f"{binary}+{offset}"
        else:
            out = subprocess.run(["addr2line", "-f", "-C", "-e", binary, offset], capture_output=True, text=True).stdout.split("\n")
            cache[binary, offset] = f"{out[0][:110]}  {out[1].split('/')[-1] if len(out) > 1 else ''}"
    return cache[binary, offset]

for stack, count in stacks.most_common(int(sys.argv[1]) if len(sys.argv) > 1 else 10):
    print(f"== {count} allocations")
    for binary, offset in stack[1:12]:
        print("   ", resolve(binary, offset))
