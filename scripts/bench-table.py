#!/usr/bin/env python3
"""Prints one table of every benchmark ratio beside its goal, from the JSON files the benchmark
programs wrote in one run. Usage: bench-table.py RATIOS.json RESULT.json ..."""
import json
import re
import sys


def medians(paths):
    """Median real time in milliseconds of every benchmark, by its run name."""
    out = {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for path in paths:
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            print(f"warning: {path}: {e}", file=sys.stderr)
            continue
        for b in doc.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            # With repetitions only the median aggregate counts; a single run stands for itself.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            # Options a benchmark was registered with (MinTime, UseRealTime ...) are part of its run
            # name; the table names benchmarks without them.
            name = re.sub(r"/(min_time|min_warmup_time|real_time|process_time|iterations|repeats)(:[^/]*)?",
                          "", b.get("run_name", b["name"]))
            if b.get("run_type") == "iteration" and name in out:
                continue
            out[name] = b["real_time"] * scale.get(b.get("time_unit", "ns"), 1e-6)
    return out


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1]) as f:
        rows = json.load(f)["rows"]
    times = medians(sys.argv[2:])
    print(f"| what | ours | baseline | ratio | goal | met |")
    print(f"|---|---|---|---|---|---|")
    for r in rows:
        ours = times.get(r["ours"])
        if ours is None:
            print(f"| {r['what']} | not run | | | | |")
            continue
        if "max_ms" in r:
            met = "yes" if ours <= r["max_ms"] else "no"
            print(f"| {r['what']} | {ours:.3g} ms | | | ≤ {r['max_ms']} ms | {met} |")
            continue
        bare = times.get(r["bare"])
        if bare is None or bare <= 0:
            print(f"| {r['what']} | {ours:.3g} ms | not run | | | |")
            continue
        ratio = ours / bare
        goal = r.get("goal")
        met = "" if goal is None else ("yes" if ratio <= goal else "no")
        goal_text = "" if goal is None else f"≤ {goal}×"
        print(f"| {r['what']} | {ours:.3g} ms | {bare:.3g} ms | {ratio:.2f}× | {goal_text} | {met} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
