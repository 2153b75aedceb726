#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time and peak memory of the program against the size of its settings file.

    bench/settings/startup_entries.py [--build-dir DIR] [--runs N] [--timeout S] [--only NAME,...]

Each file is written here, then the program starts on it as bench/startup/startup.py starts it
(a private Xvfb without a window manager, a settings folder of its own) and is timed to its
mapped window; the minimal Qt Widgets program is timed alongside for reference. The files:

- none: no settings file at all; empty: a file of no entries;
- N: N presets and N kept lines of a few tags each (1000, 10000, 100000);
- longest: one kept line of the longest markup a file may hold, in tags of one byte each;
- cap-lines: kept lines of one tag, as many as fit under the largest file the program reads;
- cap-junk: lines that are no part of any entry, up to the same size.

Prints for each file its size, the medians of the time to the window and of the peak resident
memory, and their differences from no file at all.
"""

import argparse
import os
import pathlib
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "startup"))
import startup  # noqa: E402

# settings/settingsfile.h, kMaxSettingsFileBytes.
CAP_BYTES = 64 << 20
# settings/entries.h, kMaxKeptLineMarkupBytes; the longest tag of one byte is 27 bytes.
LONGEST_MARKUP_BYTES = 6912

HEADER = "chatcolor-settings 1\n"


def entries_file(count):
    parts = [HEADER]
    for i in range(count):
        parts.append(f"\n[preset]\nname=프리셋 {i}\nstops=#F83600 #F9D423 #0000FF\nsteps=most\n")
    for i in range(count):
        parts.append(f"\n[line]\nname=줄 {i}\n"
                     "markup=[charname:안녕하세요 ;1 0.5 0][charname:chat;0 0 1][charname:!;0 1 0]\n")
    parts.append("\n[end]\n")
    return "".join(parts).encode()


def longest_line_file():
    tags = []
    for i in range(LONGEST_MARKUP_BYTES // 27):
        tags.append(f"[charname:a;0.{10 + i % 89} 0.{10 + i % 89} 0.{11 + i % 88}]")
    return (HEADER + "[line]\nname=긴 줄\nmarkup=" + "".join(tags) + "\n[end]\n").encode()


def fill_to_cap(make_piece):
    parts = [HEADER.encode()]
    size = len(parts[0]) + len("[end]\n")
    i = 0
    while True:
        piece = make_piece(i).encode()
        if size + len(piece) > CAP_BYTES:
            break
        parts.append(piece)
        size += len(piece)
        i += 1
    parts.append(b"[end]\n")
    return b"".join(parts)


FILES = {
    "none": None,
    "empty": lambda: (HEADER + "[end]\n").encode(),
    "1000": lambda: entries_file(1000),
    "10000": lambda: entries_file(10000),
    "100000": lambda: entries_file(100000),
    "longest": longest_line_file,
    "cap-lines": lambda: fill_to_cap(lambda i: f"[line]\nname={i}\nmarkup=x\n"),
    "cap-junk": lambda: fill_to_cap(lambda i: f"junk {i}\n"),
}


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path, default=startup.default_build_dir())
    parser.add_argument("--runs", type=int, default=5, help="runs of each file (default 5)")
    parser.add_argument("--timeout", type=float, default=300.0,
                        help="seconds a run may take to its window (default 300)")
    parser.add_argument("--only", help="the files to run, by name, comma-separated")
    arguments = parser.parse_args()
    arguments.program = arguments.build_dir / "app" / "chatcolor"
    arguments.minimal = arguments.build_dir / "bench" / "startup" / "minimal_widgets"
    for path in (arguments.program, arguments.minimal):
        if not os.access(path, os.X_OK):
            parser.error(f"{path} is not an executable; build it first")
    arguments.names = arguments.only.split(",") if arguments.only else list(FILES)
    for name in arguments.names:
        if name not in FILES:
            parser.error(f"no file {name}; the files are {', '.join(FILES)}")
    return arguments


def main():
    arguments = parse_arguments()
    screen = startup.PrivateDisplay()
    work = tempfile.TemporaryDirectory(prefix="startup-entries-")
    runtime = pathlib.Path(work.name) / "runtime"
    config = pathlib.Path(work.name) / "config"
    runtime.mkdir(mode=0o700)
    config.mkdir()
    base = dict(os.environ, DISPLAY=screen.name, QT_QPA_PLATFORM="xcb",
                XDG_RUNTIME_DIR=str(runtime))
    rows = {}
    try:
        minimal_environment = startup.settings_environment(base, config)
        startup.measure(screen, arguments.minimal, minimal_environment)
        minimal = [startup.measure(screen, arguments.minimal, minimal_environment)
                   for _ in range(arguments.runs)]
        rows["minimal Qt"] = (0, minimal)
        for name in arguments.names:
            source = None
            size = 0
            if FILES[name] is not None:
                source = pathlib.Path(work.name) / f"{name}.conf"
                source.write_bytes(FILES[name]())
                size = source.stat().st_size
            try:
                environment = startup.settings_environment(base, config, source)
                # A first run warms the caches, as startup.py does.
                startup.measure(screen, arguments.program, environment, arguments.timeout)
                runs = []
                for _ in range(arguments.runs):
                    environment = startup.settings_environment(base, config, source)
                    runs.append(startup.measure(screen, arguments.program, environment,
                                                arguments.timeout))
                rows[name] = (size, runs)
            except RuntimeError as failure:
                # A program that shows no window in time is killed; the other files still run.
                rows[name] = (size, str(failure))
            print(f"  {name}: done", file=sys.stderr, flush=True)
    finally:
        screen.close()
        work.cleanup()

    print(f"{arguments.runs} runs of each, in Xvfb without a window manager; medians")
    print(f"{'file':12} {'size':>10} {'to window':>12} {'peak memory':>12} "
          f"{'time - none':>12} {'peak - none':>12}")
    reference = rows.get("none")
    for name, (size, runs) in rows.items():
        if isinstance(runs, str):
            print(f"{name:12} {size / 2**20:7.2f} MiB {runs}")
            continue
        seconds = statistics.median(run[0] for run in runs)
        peak = statistics.median(run[1] for run in runs) / 1024
        extra = ""
        if reference is not None and name != "minimal Qt":
            base_seconds = statistics.median(run[0] for run in reference[1])
            base_peak = statistics.median(run[1] for run in reference[1]) / 1024
            extra = f" {(seconds - base_seconds) * 1e3:9.1f} ms {peak - base_peak:8.1f} MiB"
        print(f"{name:12} {size / 2**20:7.2f} MiB {seconds * 1e3:9.1f} ms {peak:8.1f} MiB{extra}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
