# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""What the process benchmarks share: building a floor program beside zabuki, timing processes
interleaved round after round, and printing medians and ratios against the floor."""

import os
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD_DIR = Path(os.environ.get("BUILD_DIR", ROOT / "build"))


def run(cmd, **kw):
    subprocess.run([str(c) for c in cmd], check=True, stdout=subprocess.DEVNULL, **kw)


def build_type():
    for line in (BUILD_DIR / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("CMAKE_BUILD_TYPE:"):
            return line.split("=", 1)[1] or "RelWithDebInfo"
    return "RelWithDebInfo"


def build_zabuki(*targets):
    print(f"building {' '.join(targets)} in {BUILD_DIR}", file=sys.stderr)
    run(["cmake", "-S", ROOT, "-B", BUILD_DIR, "-G", "Ninja"])
    run(["cmake", "--build", BUILD_DIR, "-j4", "--target", *targets])


def build_program(folder, name, cmake_lists, main_cpp):
    """A small floor program, built with zabuki's build type; returns its path."""
    src, out = Path(folder) / name, Path(folder) / (name + "-build")
    src.mkdir(parents=True, exist_ok=True)
    (src / "CMakeLists.txt").write_text(cmake_lists)
    (src / "main.cpp").write_text(main_cpp)
    run(["cmake", "-S", src, "-B", out, "-G", "Ninja", f"-DCMAKE_BUILD_TYPE={build_type()}"])
    run(["cmake", "--build", out])
    return out / name


def sheet_bytes(rows):
    """A sheet file of this many rows, as the window saves one."""
    lines = ["【ざぶきのすけ】Ver.1.0", " 1500 ", " 1500 ", " 6360 ", " 6060 ", "三百一行の表"]
    lines += ["RESERVED"] * 5
    for k in range(1, rows + 1):
        lines += [f"品目{k}", f"メモ{k % 17}", f" {k * 12.5:g} ", "", "", "", "", ""]
    return "".join(line + "\r\n" for line in lines).encode("cp932")


LAUNCH_CMAKE = """cmake_minimum_required(VERSION 3.25)
project(launch LANGUAGES CXX)
add_executable(launch main.cpp)
"""

# Starts a program and reports, after its own output, when it was started, how long it ran and
# its peak resident set. A child's peak counts whatever its parent held when it forked; from
# this launcher that is about a megabyte, from Python it would be Python's own size.
LAUNCH_MAIN = r"""#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static long long Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int, char** argv) {
  const long long start = Now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const long long end = Now();
  std::printf("launch-start-ns %lld\nlaunch-end-ns %lld\nlaunch-peak-kib %ld\n", start, end,
              usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
"""

_launcher = None


def launcher(folder):
    """Builds the launcher once; every later measure_process goes through it."""
    global _launcher
    _launcher = build_program(folder, "launch", LAUNCH_CMAKE, LAUNCH_MAIN)


def measure_process(cmd, env, marker=None):
    """(ms, MiB): from the spawn to the exit, or to the monotonic nanoseconds the program
    prints after `marker`; and the peak resident set."""
    proc = subprocess.run([str(_launcher), *[str(c) for c in cmd]], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, env=env)
    if proc.returncode != 0:
        sys.exit(f"{cmd[0]} failed (exit {proc.returncode})")
    stamps = {}
    for line in proc.stdout.decode(errors="replace").splitlines():
        name, _, value = line.partition(" ")
        if value.strip().isdigit():
            stamps.setdefault(name, int(value))
    end = stamps["launch-end-ns"]
    if marker is not None:
        if marker not in stamps:
            sys.exit(f"{cmd[0]} printed no {marker}")
        end = stamps[marker]
    return (end - stamps["launch-start-ns"]) / 1e6, stamps["launch-peak-kib"] / 1024.0


def interleaved(programs, env, runs, marker=None):
    """Medians (ms, MiB) of each named command, run in turn round after round after one warm-up
    run each, so that drift of the machine hits all alike."""
    for cmd in programs.values():
        measure_process(cmd, env, marker)
    samples = {name: [] for name in programs}
    for _ in range(runs):
        for name, cmd in programs.items():
            samples[name].append(measure_process(cmd, env, marker))
    medians = {}
    for name, rows in samples.items():
        times, mems = [t for t, _ in rows], [m for _, m in rows]
        medians[name] = (statistics.median(times), statistics.median(mems))
        print(f"  {name:18s} median {medians[name][0]:7.1f} ms "
              f"(min {min(times):.1f}, max {max(times):.1f}); "
              f"peak RSS median {medians[name][1]:6.1f} MiB")
    return medians


def report(what, value, floor, goal):
    ratio = value / floor
    met = ratio <= goal
    print(f"  {what:44s} {ratio:5.2f}x  (goal <= {goal:.2f}x) {'met' if met else 'MISSED'}")
    return met
