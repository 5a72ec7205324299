#!/usr/bin/env python3
"""Names and groups the allocation stacks a benchmark wrote with COIL_ALLOCATION_BACKTRACES.

    COIL_ALLOCATION_BACKTRACES=1 build/release/bench/runner/bench_runner_levels \\
        --benchmark_filter='Level1/' 2>/tmp/stacks.txt >/dev/null
    python3 bench/allocation_sites.py /tmp/stacks.txt [DEPTH]

Prints each distinct allocation site (the first DEPTH frames of the game's and engine's own
code, 3 by default) with how many allocations it made and the first frames it made them in.
Needs addr2line (binutils).
"""
import collections
import re
import subprocess
import sys


def read_stacks(path):
    stacks, current, frame = [], None, None
    for line in open(path, encoding="utf-8", errors="replace"):
        if line.startswith("FRAME "):
            frame = int(line.split()[1])
        elif line.startswith("ALLOC "):
            current = {"frame": frame, "calls": []}
            stacks.append(current)
        elif current is not None:
            # "program(+0x1234)[0x...]": an address inside the program itself.
            match = re.match(r"(\S+)\(\+(0x[0-9a-f]+)\)", line)
            if match:
                current["calls"].append((match.group(1), match.group(2)))
    return stacks


def name_addresses(stacks):
    by_program = collections.defaultdict(set)
    for stack in stacks:
        for program, offset in stack["calls"]:
            by_program[program].add(offset)
    names = {}
    for program, offsets in by_program.items():
        offsets = sorted(offsets)
        lines = subprocess.run(["addr2line", "-f", "-C", "-e", program] + offsets,
                               capture_output=True, text=True, check=True).stdout.split("\n")
        for i, offset in enumerate(offsets):
            names[(program, offset)] = re.sub(r"\(.*", "", lines[2 * i])
    return names


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    depth = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    stacks = read_stacks(sys.argv[1])
    names = name_addresses(stacks)
    counts, frames = collections.Counter(), collections.defaultdict(list)
    own = re.compile(r"(non-virtual thunk to )?(engine|game|app)::")
    for stack in stacks:
        calls = [names[call] for call in stack["calls"]]
        site = " <- ".join([c for c in calls if own.match(c)][:depth]) or " <- ".join(calls[:depth])
        counts[site] += 1
        frames[site].append(stack["frame"])
    for site, count in counts.most_common():
        print(f"{count:6d}  {site}  (frames {sorted(set(frames[site]))[:5]})")


if __name__ == "__main__":
    main()
