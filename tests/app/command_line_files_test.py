#!/usr/bin/env python3
"""The files named on the command line for writing (--record, --status-file,
--trace-saves) are written as what they are: a new or regular file replaced
whole, a link through to its target (the link stays), a device or a pipe in
place; a place that cannot be written stops the run before it starts (exit
2), and nothing that is not a regular file is ever replaced.

usage: command_line_files_test.py HARROWMERE
"""
import os
import stat
import subprocess
import sys
import tempfile
import threading
import time

exe = sys.argv[1]
failures = []
USAGE = 2


def check(cond, what):
    if not cond:
        failures.append(what)


def kind(path):
    try:
        mode = os.lstat(path).st_mode
    except FileNotFoundError:
        return "absent"
    for name, test in (("link", stat.S_ISLNK), ("file", stat.S_ISREG), ("folder", stat.S_ISDIR),
                       ("pipe", stat.S_ISFIFO), ("device", stat.S_ISCHR)):
        if test(mode):
            return name
    return "other"


class PipeReader(threading.Thread):
    """Reads a named pipe to its end, as a tool that follows the output would.
    Its open waits for the game's, and counts as a reader while it waits."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.data = path, b""

    def run(self):
        with open(self.path, "rb") as f:
            self.data = f.read()


with tempfile.TemporaryDirectory() as tmp:
    # (what, make(path) -> place to name, ok, what stands there after, where the bytes land)
    def new(p):
        return p

    def link(p):
        open(p + ".target", "wb").close()
        os.symlink(p + ".target", p)
        return p

    def dangling(p):
        os.symlink(p + ".unmounted/x", p)
        return p

    def folder(p):
        os.mkdir(p)
        return p

    def missing(p):
        return os.path.join(p, "no", "such", "folder", "file")

    cases = [
        ("a new file", new, 0, "file", ""),
        ("a link to a file", link, 0, "link", ".target"),
        ("/dev/null", lambda p: "/dev/null", 0, "device", None),
        ("a link to nothing", dangling, USAGE, "link", None),
        ("a folder", folder, USAGE, "folder", None),
        ("a missing folder", missing, USAGE, "absent", None),
    ]
    magic = {"--record": b"HMRP", "--status-file": b"{\"frame\":", "--trace-saves": b"inventory "}
    for option in ("--record", "--status-file", "--trace-saves"):
        for what, make, code, after, lands in cases:
            base = os.path.join(tmp, option.strip("-") + "-" + what.replace(" ", "-").replace("/", ""))
            place = make(base)
            data = base + ".data"
            r = subprocess.run([exe, "--headless", "--frames", "20", "--data-dir", data, option, place],
                               capture_output=True, timeout=120)
            label = f"{option} {what}"
            check(r.returncode == code, f"{label}: exit {r.returncode}: {r.stderr[-400:]!r}")
            check(kind(place) == after, f"{label}: {kind(place)} there after the run")
            if code == USAGE:
                check(b"cannot be written" in r.stderr, f"{label}: no reason given: {r.stderr!r}")
                check(not os.path.exists(data), f"{label}: the session ran before the refusal")
            if lands is not None:
                with open(place + lands if lands else place, "rb") as f:
                    check(f.read().startswith(magic[option]), f"{label}: the bytes did not land")

    # A named pipe with a reader gets the output; it stays a pipe.
    for option in ("--record", "--status-file", "--trace-saves"):
        fifo = os.path.join(tmp, option.strip("-") + ".fifo")
        os.mkfifo(fifo)
        reader = PipeReader(fifo)
        reader.start()
        time.sleep(0.2)  # its open under way before the game's
        r = subprocess.run([exe, "--headless", "--frames", "20", "--data-dir", fifo + ".data", option, fifo],
                           capture_output=True, timeout=120)
        reader.join(20)
        check(r.returncode == 0, f"{option} a pipe: exit {r.returncode}: {r.stderr[-400:]!r}")
        check(kind(fifo) == "pipe", f"{option} a pipe: {kind(fifo)} there after the run")
        check(reader.data.startswith(magic[option]), f"{option} a pipe: the reader got {reader.data[:20]!r}")

    # A status file that cannot be written (a full device) fails the run.
    r = subprocess.run([exe, "--headless", "--frames", "20", "--data-dir", os.path.join(tmp, "full"),
                        "--status-file", "/dev/full"], capture_output=True, timeout=120)
    check(r.returncode == 1 and b"status file" in r.stderr, f"--status-file /dev/full: exit {r.returncode}: {r.stderr!r}")
    check(kind("/dev/null") == "device" and kind("/dev/full") == "device", "a device was replaced")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("command-line files: all checks passed")
