#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs markup_bench and prints each shape's encoder throughput as a ratio to memcpy of as many
bytes as its markup, and the encoder's time for a full field of 256 bytes.

    bench/markup/ratios.py [path/to/markup_bench] [--repetitions N] [-- benchmark options...]

The exit status is 1 when a goal is missed: one colour throughout at 0.25 of memcpy's bytes per
second or better, and a full field in every shape in under 20 microseconds.
"""

import argparse
import json
import pathlib
import subprocess
import sys

FIELD_BYTES = 256
ONE_COLOUR_RATIO_GOAL = 0.25
FIELD_TIME_GOAL_US = 20.0
SECONDS_PER_UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def default_binary():
    root = pathlib.Path(__file__).resolve().parents[2]
    return root / "build-bench" / "bench" / "markup" / "markup_bench"


def parse_arguments():
    own, extra = sys.argv[1:], []
    if "--" in own:
        split = own.index("--")
        own, extra = own[:split], own[split + 1:]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", nargs="?", type=pathlib.Path, default=default_binary())
    parser.add_argument("--repetitions", type=int, default=3,
                        help="runs of each benchmark; the median is reported (default 3)")
    arguments = parser.parse_args(own)
    arguments.extra = extra
    return arguments


def run_benchmark(binary, repetitions, extra):
    command = [str(binary.resolve()), "--benchmark_format=json"]
    if repetitions > 1:
        command += [f"--benchmark_repetitions={repetitions}",
                    "--benchmark_report_aggregates_only=true"]
    try:
        run = subprocess.run(command + extra, check=True, stdout=subprocess.PIPE, text=True)
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"{binary}: {error}")
    return json.loads(run.stdout)["benchmarks"]


def results_by_name(benchmarks):
    """Maps "encode/<shape>/<bytes>" and "memcpy/<shape>/<bytes>" to their result (the median
    when the benchmark ran more than once)."""
    results = {}
    for entry in benchmarks:
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        results[entry["run_name"]] = entry
    return results


def seconds(entry):
    return entry["real_time"] * SECONDS_PER_UNIT[entry["time_unit"]]


def main():
    arguments = parse_arguments()
    results = results_by_name(run_benchmark(arguments.binary, arguments.repetitions,
                                            arguments.extra))
    cases = []
    for name, encode in results.items():
        kind, shape, size = name.split("/")
        if kind == "encode" and f"memcpy/{shape}/{size}" in results:
            cases.append((shape, int(size), encode, results[f"memcpy/{shape}/{size}"]))
    if not cases:
        sys.exit("no pairs of encode and memcpy results")

    goals_met = True
    print(f"{'shape':<18} {'text bytes':>10} {'markup bytes/s':>15} {'memcpy bytes/s':>15}"
          f" {'ratio':>7}")
    for shape, size, encode, memcpy in cases:
        ratio = encode["bytes_per_second"] / memcpy["bytes_per_second"]
        note = ""
        if shape == "one_colour":
            met = ratio >= ONE_COLOUR_RATIO_GOAL
            goals_met &= met
            note = f"  goal {ONE_COLOUR_RATIO_GOAL}: {'met' if met else 'missed'}"
        print(f"{shape:<18} {size:>10} {encode['bytes_per_second']:>15.4g}"
              f" {memcpy['bytes_per_second']:>15.4g} {ratio:>7.3f}{note}")

    print(f"\nfull field of {FIELD_BYTES} bytes:")
    for shape, size, encode, _ in cases:
        if size == FIELD_BYTES:
            microseconds = seconds(encode) * 1e6
            met = microseconds < FIELD_TIME_GOAL_US
            goals_met &= met
            print(f"{shape:<18} {microseconds:>9.3f} us  goal < {FIELD_TIME_GOAL_US:g} us:"
                  f" {'met' if met else 'missed'}")
    return 0 if goals_met else 1


if __name__ == "__main__":
    sys.exit(main())
