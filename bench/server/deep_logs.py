#!/usr/bin/env python3
"""Peak memory of the data server and the latency of GET /api/books while it handles a deep
tree under logs/: BRANCHES chains of DEPTH nested folders, a log at the bottom of each.

Three phases, each on a fresh server process:
  made while running  the tree is made under a running server, whose watch follows the
                      folders as they come, while GET /api/books is asked without pause;
  start on the tree   the server starts on the tree, then lists the logs once
                      (GET /api/logs) while GET /api/books is asked without pause;
  restart             the same again, as after a restart.

    bench/server/deep_logs.py [--server build/frontend/quillora-server]
                              [--branches 16] [--depth 2000]

Prints one line a phase: peak memory (VmHWM), the p50, p99 and slowest GET /api/books,
and how many it answered. Not part of the tests: the figures depend on the machine.
"""

import argparse
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

BOOKS_HEADER = "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def request(port, method, target, timeout=120.0):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request(method, target, headers={"Host": f"localhost:{port}"})
        reply = connection.getresponse()
        reply.read()
        return reply.status
    finally:
        connection.close()


def peak_memory_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")


def make_tree(logs, branches, depth):
    """Makes the chains through folder descriptors: their paths pass the system's PATH_MAX."""
    for branch in range(branches):
        os.mkdir(logs / f"branch-{branch}")
        folder = os.open(logs / f"branch-{branch}", os.O_RDONLY | os.O_DIRECTORY)
        for _ in range(depth):
            os.mkdir("folder", dir_fd=folder)
            below = os.open("folder", os.O_RDONLY | os.O_DIRECTORY, dir_fd=folder)
            os.close(folder)
            folder = below
        note = os.open("note.md", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder)
        os.write(note, b"# deep\n")
        os.close(note)
        os.close(folder)


class server:
    def __init__(self, binary, root, data):
        self.port = free_port()
        home = root / "home"
        page = root / "page"
        home.mkdir(exist_ok=True)
        page.mkdir(exist_ok=True)
        self.errors = open(root / "stderr", "ab")
        self.process = subprocess.Popen(
            [str(binary), "--data-dir", str(data), "--port", str(self.port)],
            cwd=page, env={**os.environ, "HOME": str(home), "XDG_CONFIG_HOME": str(home)},
            stdout=subprocess.DEVNULL, stderr=self.errors)
        started = time.monotonic()
        while True:
            try:
                request(self.port, "GET", "/api/ready", timeout=300.0)
                break
            except OSError:
                if self.process.poll() is not None:
                    raise RuntimeError("the server ended at start")
                time.sleep(0.05)
        self.start_seconds = time.monotonic() - started

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.errors.close()


def ask_books_while(port, work):
    """GET /api/books one after the other from before `work` starts until it ends."""
    times = []
    done = threading.Event()

    def worker():
        try:
            work()
        finally:
            done.set()

    thread = threading.Thread(target=worker)
    thread.start()
    while not done.is_set() or len(times) < 20:
        began = time.monotonic()
        status = request(port, "GET", "/api/books")
        times.append(time.monotonic() - began)
        if status != 200:
            raise RuntimeError(f"GET /api/books answered {status}")
    thread.join()
    return sorted(times)


def report(phase, process, times, extra=""):
    def at(share):
        return times[min(len(times) - 1, int(share * len(times)))] * 1000

    print(f"| {phase} | {peak_memory_kib(process.process.pid) / 1024:.1f} MiB | "
          f"{at(0.5):.1f} ms | {at(0.99):.1f} ms | {times[-1] * 1000:.1f} ms | "
          f"{len(times)} | {extra} |", flush=True)


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("--server", default=Path(__file__).resolve().parents[2] /
                         "build/frontend/quillora-server", type=Path)
    options.add_argument("--branches", type=int, default=16)
    options.add_argument("--depth", type=int, default=2000)
    arguments = options.parse_args()

    root = Path(tempfile.mkdtemp(prefix="quillora-deep-logs-"))
    try:
        data = root / "data"
        (data / "logs").mkdir(parents=True)
        (data / "books.csv").write_text(
            BOOKS_HEADER + "".join(f"Book {n},Author,2000,4,,,b{n},\r\n" for n in range(100)))
        print(f"{arguments.branches} branches {arguments.depth} levels deep, "
              f"server {arguments.server}\n")
        print("| phase | peak memory | p50 | p99 | slowest | answers | notes |")
        print("|---|---|---|---|---|---|---|")

        running = server(arguments.server, root, data)
        times = ask_books_while(
            running.port, lambda: make_tree(data / "logs", arguments.branches, arguments.depth))
        time.sleep(1.0)  # the watch's last folders
        times += ask_books_while(running.port, lambda: time.sleep(1.0))
        report("made while running", running, sorted(times))
        running.stop()

        for phase in ("start on the tree", "restart"):
            running = server(arguments.server, root, data)
            listing = {}

            def list_logs(port=running.port):
                began = time.monotonic()
                listing["status"] = request(port, "GET", "/api/logs", timeout=600.0)
                listing["seconds"] = time.monotonic() - began

            times = ask_books_while(running.port, list_logs)
            report(phase, running, times, f"ready after {running.start_seconds:.2f} s; "
                   f"GET /api/logs {listing['status']} in {listing['seconds']:.2f} s")
            running.stop()
        lines = (root / "stderr").read_text(errors="replace").splitlines()
        said = [line for line in lines if "not watched" in line or "not listed" in line]
        print(f"\nstandard error, lines on what was left out: {len(said)}")
        for line in said[:3]:
            print("  " + line)
    finally:
        subprocess.run(["rm", "-rf", str(root)], check=False)


if __name__ == "__main__":
    sys.exit(main())
