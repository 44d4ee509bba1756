#!/usr/bin/env python3
"""Memory and latency of the data server while large conflict copies are listed and read, and
its memory after many snapshots.

Each scenario starts a fresh quillora-server on a temporary data folder (and HOME) and a free
loopback port, and reports the server's peak RSS (VmHWM), its RSS afterwards, and the p50/p99
of GET /api/books asked one after another while the work is handled:

  conflict-list   ten conflict copies of a 600,000-row books.csv (about 31 MiB each):
                  GET /api/conflicts 50 times, then POST /api/conflicts/contents (refused: over budget)
  conflict-merge  one such copy: POST /api/conflicts/contents, the rows read for a merge
  snapshots       a journal of 3,000 books with a log each: 120 POST /api/snapshots

Run: bench/server/memory_bounds.py [--server build/frontend/quillora-server] [--scenario KEYS]
"""
import argparse
import http.client
import os
import shutil
import socket
import statistics
import subprocess
import tempfile
import threading
import time

HEADER = "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n"
STAMP = ".sync-conflict-20261217-1015{:02d}-ABCDEFG.csv"
WAIT_LIMIT_S = 600


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def books_text(rows, with_logs=False):
    lines = [HEADER]
    for i in range(1, rows + 1):
        log = f"logs/books/book-{i}.md" if with_logs else ""
        lines.append(f"Title {i},Author {i},1999,4,2024-01-02,,{i},{log}\r\n")
    return "".join(lines)


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} for process {pid}")


def request(port, method, target, body=None, timeout=WAIT_LIMIT_S):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    headers = {"Content-Type": "application/json"} if body is not None else {}
    connection.request(method, target, body=body, headers=headers)
    answer = connection.getresponse()
    data = answer.read()
    connection.close()
    return answer.status, data


class server:
    def __init__(self, binary, data_dir, home):
        self.port = free_port()
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_STATE_HOME=home)
        self.process = subprocess.Popen(
            [binary, "--data-dir", data_dir, "--port", str(self.port)],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                if request(self.port, "GET", "/api/ready", timeout=5)[0] == 200:
                    return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the server never answered on port %d" % self.port)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


class books_prober(threading.Thread):
    """Asks GET /api/books one request after another until stopped; keeps each latency."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port, self.latencies, self.stopping = port, [], threading.Event()

    def run(self):
        while not self.stopping.is_set():
            started = time.monotonic()
            status, _ = request(self.port, "GET", "/api/books")
            if status != 200:
                raise RuntimeError(f"GET /api/books answered {status}")
            self.latencies.append(time.monotonic() - started)

    def finish(self):
        self.stopping.set()
        self.join()
        ordered = sorted(self.latencies)
        p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
        return len(ordered), statistics.median(ordered), p99


def while_probed(running, work):
    prober = books_prober(running.port)
    prober.start()
    started = time.monotonic()
    notes = work()
    took = time.monotonic() - started
    count, p50, p99 = prober.finish()
    pid = running.process.pid
    return {"took_s": took, "books_requests": count, "books_p50_ms": p50 * 1000,
            "books_p99_ms": p99 * 1000, "peak_rss_mib": status_kib(pid, "VmHWM") / 1024,
            "rss_after_mib": status_kib(pid, "VmRSS") / 1024, **notes}


def conflict_copies(data_dir, count):
    with open(os.path.join(data_dir, "books.csv"), "w", newline="") as table:
        table.write(books_text(3000))
    first = os.path.join(data_dir, "books" + STAMP.format(0))
    with open(first, "w", newline="") as copy:
        copy.write(books_text(600_000))
    for i in range(1, count):
        shutil.copyfile(first, os.path.join(data_dir, "books" + STAMP.format(i)))
    return os.path.getsize(first)


def conflict_list(running, data_dir):
    size = conflict_copies(data_dir, 10)

    def work():
        # The page lists them at start and on every change of them.
        for _ in range(50):
            listed, _ = request(running.port, "GET", "/api/conflicts")
        contents, body = request(running.port, "POST", "/api/conflicts/contents", "{}")
        return {"copy_mib": size / 2**20, "list_status": listed, "contents_status": contents,
                "contents_answer": body[:80].decode()}
    return while_probed(running, work)


def conflict_merge(running, data_dir):
    size = conflict_copies(data_dir, 1)

    def work():
        status, body = request(running.port, "POST", "/api/conflicts/contents", "{}")
        return {"copy_mib": size / 2**20, "contents_status": status,
                "answer_mib": len(body) / 2**20}
    results = while_probed(running, work)
    time.sleep(1)  # the answer's buffers are freed once it is sent
    results["rss_settled_mib"] = status_kib(running.process.pid, "VmRSS") / 1024
    return results


def snapshots(running, data_dir, count=120):
    with open(os.path.join(data_dir, "books.csv"), "w", newline="") as table:
        table.write(books_text(3000, with_logs=True))
    logs = os.path.join(data_dir, "logs", "books")
    os.makedirs(logs)
    for i in range(1, 3001):
        with open(os.path.join(logs, f"book-{i}.md"), "w") as log:
            log.write(f"# Title {i} – Author {i}\n\n## Notes\nA note of some length. " * 3)
    pid = running.process.pid
    request(running.port, "GET", "/api/books")
    before = status_kib(pid, "VmRSS") / 1024

    def work():
        for _ in range(count):
            status, body = request(running.port, "POST", "/api/snapshots", "{}")
            if status != 200:
                raise RuntimeError(f"a snapshot failed: {status} {body[:200]}")
        return {"snapshots": count, "rss_before_mib": before}
    return while_probed(running, work)


SCENARIOS = {"conflict-list": conflict_list, "conflict-merge": conflict_merge,
             "snapshots": snapshots}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_server = os.path.join(here, "..", "..", "build", "frontend", "quillora-server")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", default=default_server)
    parser.add_argument("--scenario", default=",".join(SCENARIOS))
    parser.add_argument("--snapshots", type=int, default=120, help="snapshots taken")
    options = parser.parse_args()
    for key in options.scenario.split(","):
        with tempfile.TemporaryDirectory(prefix="quillora-memory-") as scratch:
            data_dir, home = os.path.join(scratch, "data"), os.path.join(scratch, "home")
            os.makedirs(data_dir)
            os.makedirs(home)
            running = server(options.server, data_dir, home)
            try:
                extra = {"count": options.snapshots} if key == "snapshots" else {}
                results = SCENARIOS[key](running, data_dir, **extra)
            finally:
                running.stop()
            print(key + ": " + ", ".join(
                f"{name} {value:.1f}" if isinstance(value, float) else f"{name} {value}"
                for name, value in results.items()), flush=True)


if __name__ == "__main__":
    main()
