#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time and peak memory of the program against a minimal Qt Widgets program.

    bench/startup/startup.py [--build-dir DIR] [--program PATH] [--minimal PATH] [--runs N]
                             [--settings FILE]

Both programs run in turn, alternating, in one private X server (Xvfb) without a window
manager, so that a top-level window is mapped as soon as the program maps it. Each run starts
the program and waits, on events and without polling, for the X server to report that a window
carrying the program's process id (_NET_WM_PID) is mapped; the time from starting the process to
that moment is its start-up time, and the peak resident memory then (VmHWM in /proc/PID/status)
its memory; the main thread's processor time until then (/proc/PID/schedstat) is shown too, as
it varies less with the load of the machine. The window is then closed as a window manager would close it (WM_DELETE_WINDOW) and
the program must end with exit code 0. One run of each before the measured ones warms the
caches of the file system and of fontconfig.

Both programs see a settings folder of their own (XDG_CONFIG_HOME): empty, as on a first start,
or holding a copy of --settings FILE as the program's settings file.

Prints the medians of both programs and the ratios of the program to the minimal one. The exit
status is 1 when a ratio is over its goal: 1.05 for the time, 1.10 for the memory.
"""

import argparse
import os
import pathlib
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, Xatom, display, error
    from Xlib.protocol import event as xevent
except ImportError:
    sys.exit("startup.py needs Debian's python3-xlib (scripts/install-deps.sh installs it) "
             "and runs with Debian's /usr/bin/python3")

TIME_RATIO_GOAL = 1.05
PEAK_RATIO_GOAL = 1.10
MAP_TIMEOUT_S = 30.0
EXIT_TIMEOUT_S = 10.0


def default_build_dir():
    return pathlib.Path(__file__).resolve().parents[2] / "build" / "release"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path, default=default_build_dir(),
                        help="build tree holding both programs (default: build/release)")
    parser.add_argument("--program", type=pathlib.Path,
                        help="the program (default: BUILD_DIR/app/chatcolor)")
    parser.add_argument("--minimal", type=pathlib.Path,
                        help="the minimal program (default: BUILD_DIR/bench/startup/minimal_widgets)")
    parser.add_argument("--runs", type=int, default=30,
                        help="measured runs of each program, at least 10 (default 30)")
    parser.add_argument("--settings", type=pathlib.Path,
                        help="a settings file for the program to start with (default: none)")
    arguments = parser.parse_args()
    if arguments.runs < 10:
        parser.error("--runs must be at least 10")
    arguments.program = arguments.program or arguments.build_dir / "app" / "chatcolor"
    arguments.minimal = arguments.minimal or (
        arguments.build_dir / "bench" / "startup" / "minimal_widgets")
    for path in (arguments.program, arguments.minimal):
        if not os.access(path, os.X_OK):
            parser.error(f"{path} is not an executable; build it first")
    return arguments


class PrivateDisplay:
    """An Xvfb of our own, with a connection that hears every window mapped on its root."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before it reported its display")
            number += chunk
        os.close(read_end)
        self.name = f":{number.decode().strip()}"
        self.connection = display.Display(self.name)
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.net_wm_pid = self.connection.intern_atom("_NET_WM_PID")
        self.wm_protocols = self.connection.intern_atom("WM_PROTOCOLS")
        self.wm_delete_window = self.connection.intern_atom("WM_DELETE_WINDOW")
        self.connection.sync()

    def close(self):
        self.connection.close()
        self.server.terminate()
        self.server.wait()

    def pid_of(self, window):
        try:
            reply = window.get_full_property(self.net_wm_pid, Xatom.CARDINAL)
        except error.XError:
            return None
        return reply.value[0] if reply and len(reply.value) else None

    def wait_for_mapped_window(self, process, deadline, timeout):
        """Blocks until a window of `process` is mapped; returns it."""
        while True:
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == X.MapNotify and self.pid_of(event.window) == process.pid:
                    return event.window
            if process.poll() is not None:
                raise RuntimeError(f"{process.args[0]} ended with exit code {process.returncode} "
                                   "before it mapped a window")
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                raise RuntimeError(f"{process.args[0]} mapped no window in {timeout} s")
            # Wakes for the server's events; the short limit notices a program that ended.
            select.select([self.connection.fileno()], [], [], min(remaining, 0.1))
            # Reading the socket queues whatever the server sent.
            self.connection.pending_events()

    def ask_to_close(self, window):
        message = xevent.ClientMessage(
            window=window, client_type=self.wm_protocols,
            data=(32, [self.wm_delete_window, X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.connection.flush()


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"/proc/{pid}/status has no VmHWM")


def main_thread_cpu_seconds(pid):
    with open(f"/proc/{pid}/schedstat", encoding="ascii") as schedstat:
        return int(schedstat.read().split()[0]) / 1e9


def settings_environment(base, folder, settings_file=None):
    """`base` with XDG_CONFIG_HOME at `folder`, which then holds a copy of `settings_file` as
    the program's settings file, or nothing."""
    settings_folder = pathlib.Path(folder) / "chatcolor"
    shutil.rmtree(settings_folder, ignore_errors=True)
    if settings_file is not None:
        settings_folder.mkdir(mode=0o700)
        shutil.copyfile(settings_file, settings_folder / "settings.conf")
    return dict(base, XDG_CONFIG_HOME=str(folder))


def measure(screen, program, environment, timeout=MAP_TIMEOUT_S):
    """Starts `program`; returns the seconds until its window is mapped, the peak KiB then and
    the main thread's processor seconds until then."""
    started = time.perf_counter()
    process = subprocess.Popen([str(program)], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = screen.wait_for_mapped_window(process, started + timeout, timeout)
        mapped = time.perf_counter()
        peak = peak_memory_kib(process.pid)
        cpu = main_thread_cpu_seconds(process.pid)
        screen.ask_to_close(window)
        status = process.wait(timeout=EXIT_TIMEOUT_S)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if status != 0:
        raise RuntimeError(f"{program} ended with exit code {status} after its window was closed")
    return mapped - started, peak, cpu


def main():
    arguments = parse_arguments()
    programs = {"chatcolor": arguments.program, "minimal": arguments.minimal}
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    cpus = {name: [] for name in programs}

    screen = PrivateDisplay()
    runtime_dir = tempfile.TemporaryDirectory(prefix="startup-bench-")
    config_dir = tempfile.TemporaryDirectory(prefix="startup-bench-config-")
    environment = settings_environment(
        dict(os.environ, DISPLAY=screen.name, QT_QPA_PLATFORM="xcb",
             XDG_RUNTIME_DIR=runtime_dir.name),
        config_dir.name, arguments.settings)
    try:
        for name, program in programs.items():
            measure(screen, program, environment)
        for run in range(arguments.runs):
            # Alternate which one goes first, so that neither always follows the other.
            order = list(programs) if run % 2 == 0 else list(reversed(programs))
            for name in order:
                seconds, peak, cpu = measure(screen, programs[name], environment)
                times[name].append(seconds)
                peaks[name].append(peak)
                cpus[name].append(cpu)
    finally:
        screen.close()
        runtime_dir.cleanup()
        config_dir.cleanup()

    print(f"{arguments.runs} runs of each, alternating, in Xvfb without a window manager; medians")
    print(f"{'':10} {'start to mapped':>16} {'peak memory':>12} {'main thread CPU':>16}")
    median_time = {name: statistics.median(values) for name, values in times.items()}
    median_peak = {name: statistics.median(values) for name, values in peaks.items()}
    median_cpu = {name: statistics.median(values) for name, values in cpus.items()}
    for name in programs:
        print(f"{name:10} {median_time[name] * 1e3:13.1f} ms {median_peak[name] / 1024:8.1f} MiB"
              f" {median_cpu[name] * 1e3:13.1f} ms")
    time_ratio = median_time["chatcolor"] / median_time["minimal"]
    peak_ratio = median_peak["chatcolor"] / median_peak["minimal"]
    cpu_ratio = median_cpu["chatcolor"] / median_cpu["minimal"]
    print(f"{'ratio':10} {time_ratio:16.2f} {peak_ratio:12.2f} {cpu_ratio:16.2f}"
          f"   (goal: at most {TIME_RATIO_GOAL:.2f} for time, {PEAK_RATIO_GOAL:.2f} for memory)")
    missed = [what for what, ratio, goal in (("start-up time", time_ratio, TIME_RATIO_GOAL),
                                              ("peak memory", peak_ratio, PEAK_RATIO_GOAL))
              if ratio > goal]
    if missed:
        print(f"goal missed: {', '.join(missed)}")
        return 1
    print("goal met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
