#!/usr/bin/env python3
"""A 24/7 kiosk's soak: memory growth over self-driven navigations and the idle cost, Tovira beside
surf (the same engine) in one run.

Under one private Xvfb, each browser in turn:

  soak   shows a page that, once loaded, goes on to the next one by itself (location.href, so the
         history grows as a visitor's would), through three page shapes in turn, NAVIGATIONS times.
         The summed proportional set size (/proc/PID/smaps_rollup) of the browser's process tree is
         sampled every 100 navigations; the growth per 1000 navigations is the slope of a straight
         line fitted through the samples after the first WARMUP navigations.
  idle   shows a still page (no script, no animation) and, after 5 s of rest, counts the CPU time
         of the process tree over IDLE seconds: per cent of one core.
  runaway (Tovira only) makes a home page that takes memory without end, 64 MiB at a time, and
         times from the moment the page processes' resident memory passes 90 % of the kiosk's limit
         (half the machine's memory, 256 MiB to 3 GiB) until the kiosk has gone home again.

Every run starts with fresh home, cache and runtime folders.

Usage: soak_bench.py [--tovira PATH] [--page-server PATH] [--navigations N] [--warmup N] [--idle S]
  PATH defaults to build/kiosk/Tovira (what ./run.sh installs); the program is copied into a
  temporary folder with a settings file that makes the soak page its home page. The pages come from
  the tests' page server (build/tests/e2e/support/page_server by default).

surf is installed with apt-get when missing (as root), so that the test command does not need it.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from start_bench import (REPO, PageServer, Surf, Tovira, ensure_packages, private_env, process_tree,  # noqa: E402
                         proc_kib, pss_kib, start_xvfb, stop_tree)

SAMPLE_EVERY = 100
SETTLE_SECONDS = 5.0
STEP_TIMEOUT = 60.0

# Three shapes of an ordinary page: text and a list, a table, boxes with a little script. Each one
# reports every 100th navigation and goes on to the next shape after a short pause.
SHAPES = {
    "list": "<h1>列表</h1><ol>" + "".join("<li>项目 %d，一段普通的说明文字。</li>" % i for i in range(120)) + "</ol>",
    "table": "<h1>表格</h1><table border=1>" + "".join(
        "<tr>" + "".join("<td>%d-%d</td>" % (r, c) for c in range(8)) + "</tr>" for r in range(60)) + "</table>",
    "boxes": "<h1>方块</h1><div id=b></div><script>for (var i = 0; i < 300; i++) { var d = "
             "document.createElement('div'); d.style.cssText = 'display:inline-block;width:40px;height:40px;"
             "margin:2px;background:hsl(' + i + ',60%,60%)'; document.getElementById('b').appendChild(d); }"
             "</script>",
}
ORDER = ["list", "table", "boxes"]
SOAK_SCRIPT = """<script>
var q = new URLSearchParams(location.search), n = +q.get("n"), run = q.get("run");
var order = %s;
window.addEventListener("load", function () {
  var go = function () {
    location.href = order[(n + 1) %% order.length] + ".html?run=" + run + "&n=" + (n + 1);
  };
  if (n %% %d == 0)
    fetch("/report?run=" + run + "&n=" + n, { cache: "no-store" }).then(function () { setTimeout(go, 20); },
                                                                        function () { setTimeout(go, 20); });
  else
    setTimeout(go, 20);
});
</script>""" % (repr(ORDER).replace("'", '"'), SAMPLE_EVERY)
PAGE = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>soak</title>"
        "<style>body {{ font: 16px sans-serif; margin: 20px; }}</style></head><body>{body}%s</body></html>"
        % SOAK_SCRIPT.replace("{", "{{").replace("}", "}}"))
HOG = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>hog</title></head><body><script>"
       "var kept = []; function more() { var b = new Uint8Array(64 << 20); b.fill(kept.length + 1); kept.push(b);"
       " setTimeout(more, 0); }"
       "fetch('/report?run=runaway&n=0', { cache: 'no-store' }).then(more, more);</script></body></html>")
STILL = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>still</title></head><body>"
         "<h1>空闲</h1><p>一个静止的页面：没有脚本，没有动画。</p></body></html>")


class Server(PageServer):
    """The soak pages, and what they report: run id -> navigation numbers in the order reported."""

    def __init__(self, program):
        self.reports = {}
        pages = {name + ".html": PAGE.format(body=body) for name, body in SHAPES.items()}
        pages["still.html"] = STILL
        pages["hog.html"] = HOG
        super().__init__(program, pages)

    def record(self, query):
        if "run" in query and "n" in query:
            self.reports.setdefault(query["run"][0], []).append(int(query["n"][0]))

    def soak_url(self, run):
        return "http://127.0.0.1:%d/%s.html?run=%s&n=0" % (self.port, ORDER[0], run)

    def still_url(self):
        return "http://127.0.0.1:%d/still.html" % self.port

    def wait_report(self, run, n, timeout):
        """Waits until the run reports navigation n or a later one; returns the latest, or None."""
        def latest():
            seen = self.reports.get(run)
            return seen[-1] if seen and seen[-1] >= n else None
        return self.wait_for(latest, timeout)


def cpu_ticks(pids):
    total = 0
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                stat = f.read()
            fields = stat[stat.rindex(")") + 2:].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, ValueError, IndexError):
            pass
    return total


def slope_per_1000(points):
    """Least-squares slope of (navigations, MiB) points, in MiB per 1000 navigations."""
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    sxy = sum((x - mx) * (y - my) for x, y in points)
    return 1000.0 * sxy / sxx if sxx else 0.0


def launch(browser, url, display):
    scratch = tempfile.mkdtemp(prefix="soak-bench-")
    env = private_env(scratch, display)
    proc = subprocess.Popen(browser.command(url, scratch), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    return proc, scratch


def soak(browser, server, display, navigations, warmup):
    run = browser.name
    proc, scratch = launch(browser, server.soak_url(run), display)
    samples = []
    started = time.time()
    try:
        for n in range(0, navigations + 1, SAMPLE_EVERY):
            if server.wait_report(run, n, STEP_TIMEOUT) is None:
                raise RuntimeError("%s did not reach navigation %d" % (browser.name, n))
            mib = pss_kib(process_tree(proc.pid)) / 1024.0
            samples.append((n, mib))
            print("%-7s navigation %5d: PSS %7.1f MiB" % (browser.name, n, mib), flush=True)
    finally:
        stop_tree(proc)
        shutil.rmtree(scratch, ignore_errors=True)
    seconds = time.time() - started
    fitted = [p for p in samples if p[0] >= warmup]
    return {"start": samples[0][1], "end": samples[-1][1], "slope": slope_per_1000(fitted),
            "rate": navigations / seconds}


def idle(browser, server, display, seconds):
    proc, scratch = launch(browser, server.still_url(), display)
    try:
        time.sleep(SETTLE_SECONDS + 3.0)
        pids = process_tree(proc.pid)
        before, t0 = cpu_ticks(pids), time.time()
        time.sleep(seconds)
        used = (cpu_ticks(process_tree(proc.pid)) - before) / float(os.sysconf("SC_CLK_TCK"))
        pss = pss_kib(process_tree(proc.pid)) / 1024.0
        return 100.0 * used / (time.time() - t0), pss
    finally:
        stop_tree(proc)
        shutil.rmtree(scratch, ignore_errors=True)


def page_limit_bytes():
    machine = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGESIZE")
    return min(max(machine // 2, 256 << 20), 3 << 30)


def resident_bytes(pids):
    return proc_kib(pids, "status", "VmRSS") * 1024


def runaway(browser, server, display):
    """Seconds from the page passing 90 % of the limit until the kiosk is home again, and the most
    resident memory seen, in MiB."""
    proc, scratch = launch(browser, "http://127.0.0.1:%d/hog.html" % server.port, display)
    try:
        if server.wait_for(lambda: len(server.reports.get("runaway", [])) >= 1 or None, STEP_TIMEOUT) is None:
            raise RuntimeError("the hog page did not load")
        passed, most, deadline = None, 0, time.time() + STEP_TIMEOUT
        while len(server.reports.get("runaway", [])) < 2:
            if time.time() > deadline:
                raise RuntimeError("the kiosk did not go home; the page took %d MiB" % (most >> 20))
            most = max(most, resident_bytes(process_tree(proc.pid)))
            if passed is None and most >= page_limit_bytes() * 9 // 10:
                passed = time.time()
            time.sleep(0.02)
        return (time.time() - passed if passed else None), most / 1048576.0
    finally:
        stop_tree(proc)
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tovira", default=os.path.join(REPO, "build", "kiosk", "Tovira"))
    parser.add_argument("--page-server", default=os.path.join(REPO, "build", "tests", "e2e", "support", "page_server"))
    parser.add_argument("--navigations", type=int, default=1500)
    parser.add_argument("--warmup", type=int, default=300)
    parser.add_argument("--idle", type=float, default=60.0)
    args = parser.parse_args()
    if args.navigations < args.warmup + 5 * SAMPLE_EVERY:
        sys.exit("soak_bench: at least %d navigations after the warm-up" % (5 * SAMPLE_EVERY))
    if not os.access(args.tovira, os.X_OK):
        sys.exit("soak_bench: no Tovira at %s (run ./run.sh, or give --tovira)" % args.tovira)
    if not os.access(args.page_server, os.X_OK):
        sys.exit("soak_bench: no page server at %s (build the page_server target, or give --page-server)"
                 % args.page_server)
    ensure_packages(("surf",))

    server = Server(args.page_server)
    xvfb, display = start_xvfb()
    browsers = [Tovira(args.tovira), Surf()]
    results = {}
    try:
        for b in browsers:
            results[b.name] = soak(b, server, display, args.navigations, args.warmup)
        for b in browsers:
            results[b.name]["idle"], results[b.name]["idle_pss"] = idle(b, server, display, args.idle)
        ended, most = runaway(browsers[0], server, display)
    finally:
        xvfb.terminate()
        xvfb.wait()
        server.stop()

    print()
    print("%d self-driven navigations, growth fitted from navigation %d; idle over %.0f s on a still page"
          % (args.navigations, args.warmup, args.idle))
    print("%-7s %12s %12s %18s %10s %10s %10s" % ("browser", "PSS at 0", "PSS at end", "growth / 1000 nav",
                                                  "nav/s", "idle CPU", "idle PSS"))
    for b in browsers:
        r = results[b.name]
        print("%-7s %8.1f MiB %8.1f MiB %14.1f MiB %10.1f %9.2f %% %6.1f MiB" % (
            b.name, r["start"], r["end"], r["slope"], r["rate"], r["idle"], r["idle_pss"]))
    print()
    if ended is None:
        print("runaway page: ended below 90 %% of the limit of %d MiB, at most %.0f MiB resident"
              % (page_limit_bytes() >> 20, most))
    else:
        print("runaway page: home again %.2f s after passing 90 %% of the limit of %d MiB (most resident %.0f MiB)"
              % (ended, page_limit_bytes() >> 20, most))


if __name__ == "__main__":
    main()
