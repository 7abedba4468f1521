#!/usr/bin/env python3
"""Turns the raw data of one bench/run into its figures, each beside its target.

    summarise.py RUNS    (RUNS: the folder bench/run filled; the figures go to stdout)

RUNS holds judge.json and qt-paint.json (Google Benchmark, repetitions aggregated),
and one folder per whole-process session (see session.sh): <program>-first (the first
start, with an empty home), <program>-<n> (the later starts) and kelmora-game.

How the X figures are read from xwatch.log (the X server's DAMAGE reports):
- first window: the program's first top-level window of at least 100 by 100 mapped;
- first paint: the first rectangle drawn into that window after it was mapped;
- a full paint flushes the whole client area (0 19 634 434, under the 19-pixel menu
  bar); the window's very first paint also covers the menu bar; a wipe frame flushes
  the rows it drew (one 634-pixel row per band), all within a millisecond;
- key to screen: from each press kelmora-bench-xkeys sent (its log, on the same
  monotonic clock) to the first rectangle the program drew after it;
- the clock: the remaining time's rectangle (180 379 120 30) is flushed once per tick,
  "TimeOver" (150 249 340 40) at the last, the phrase area (0 79 634 30) first at the
  play screen's first paint, which follows the countdown's last tick.
"""
import json
import os
import statistics
import sys

MENU = 19  # the menu bar's height in these runs; the client area starts below it
FULL = (0, MENU, 634, 434)
WHOLE_WINDOW = (0, 0, 634, 434 + MENU)


def rect(layout):  # a layout rectangle (left, top, right, bottom) as flushed, x y w h
    left, top, right, bottom = layout
    return (left, top + MENU, min(right, 634) - left, bottom - top)


TIME_LEFT = rect((180, 360, 300, 390))
TIME_OVER = rect((150, 230, 490, 270))
DISPLAY = rect((0, 60, 634, 90))
COUNTDOWN = rect((150, 150, 490, 190))
SCORE = rect((60, 320, 140, 350))
REACTION = rect((340, 320, 540, 350))


class Session:
    def __init__(self, folder):
        self.folder = folder
        self.events = []  # (ms, kind, window, fields...)
        self.start_us = None
        self.start_mono_us = None
        with open(os.path.join(folder, "xwatch.log")) as log:
            for line in log:
                f = line.split()
                ms, kind = float(f[0]), f[1]
                if kind == "start":
                    self.start_us = int(f[3])
                    self.start_mono_us = int(f[4]) if len(f) > 4 else None
                self.events.append((ms, kind, f[2:]))
        self.samples = {}
        with open(os.path.join(folder, "samples")) as samples:
            for line in samples:
                f = line.split()
                name, at_us, cpu, ticks, rss, hwm, xcpu = f[:7]
                self.samples[name] = dict(ms=(int(at_us) - self.start_us) / 1e3, cpu=int(cpu),
                                          ticks=int(ticks), rss=int(rss), hwm=int(hwm),
                                          xcpu=int(xcpu),
                                          pss=int(f[7]) if len(f) > 7 and f[7] else None,
                                          switches=int(f[8]) if len(f) > 8 else None)
        # The presses kelmora-bench-xkeys sent, in ms since the start.
        self.presses = []
        keys = os.path.join(folder, "keys")
        if os.path.exists(keys) and self.start_mono_us is not None:
            with open(keys) as k:
                self.presses = [(int(f[1]) - self.start_mono_us) / 1e3
                                for f in (line.split() for line in k) if f and f[0] == "press"]
        self.time = {}
        with open(os.path.join(folder, "time")) as t:
            words = t.read().split()
            if "elapsed_s" in words:
                words = words[words.index("elapsed_s"):]
                self.time = dict(zip(words[::2], words[1::2]))
        self.window = None
        for ms, kind, f in self.events:
            if kind == "create" and int(f[3]) >= 100 and int(f[4]) >= 100:
                self.window = f[0]
                break
        self.mapped_ms = next((ms for ms, kind, f in self.events
                               if kind == "map" and f[0] == self.window), None)
        # Damage of the main window after it was mapped: (ms, (x, y, w, h), server ms).
        self.damage = [(ms, tuple(int(v) for v in f[1:5]), int(f[5]))
                       for ms, kind, f in self.events
                       if kind == "damage" and f[0] == self.window and self.mapped_ms is not None
                       and ms >= self.mapped_ms]

    def first_paint_ms(self):
        return self.damage[0][0] if self.damage else None

    def cpu_percent(self, a, b, key="cpu"):
        sa, sb = self.samples[a], self.samples[b]
        return 100.0 * (sb[key] - sa[key]) / ((sb["ms"] - sa["ms"]) * 1e6)

    def flushes(self, r):  # times of the flushes of rectangle r (repeats within 0.5 ms merged)
        times = []
        for ms, d, server in self.damage:
            if d == r and not (times and ms - times[-1][0] < 0.5):
                times.append((ms, server))
        return times

    def flush_groups(self):
        """The damage in groups drawn within a millisecond (one-row flushes, a wipe
        frame's, within 10 ms), one-row flushes apart from the others: (ms, [rects])."""
        groups = []
        for ms, d, _ in self.damage:
            row = d[2] == 634 and d[3] == 1
            # (a frame's rows now and then reach the X server in two parts, ms apart)
            if groups and ms - groups[-1][0] < (10.0 if row else 1.0) and groups[-1][2] == row:
                groups[-1][1].append(d)
            else:
                groups.append((ms, [d], row))
        return [(ms, rects) for ms, rects, _ in groups]

    def wipes(self):
        """Each wipe's frames: runs of frames 50 ms apart, a frame being a group of
        whole-width one-row flushes (or a whole-client one: the window's first paint,
        flushed twice). A whole-client flush less than 25 ms after the 20th frame or a
        later one is the target painter's full paint, which ends the wipe. Returns
        [(ms, pixels)] per wipe."""
        wipes, run, last = [], [], None
        for ms, rects in self.flush_groups():
            rows = all(w == 634 and h == 1 for _, _, w, h in rects)
            full = any(d in (FULL, WHOLE_WINDOW) for d in rects)
            if not rows and not full:
                continue
            repeat = full and last == "full" and run and ms - run[-1][0] < 25 and len(run) < 2
            last = "full" if full else "rows"
            if repeat:
                continue
            if run and (ms - run[-1][0] > 80 or (full and ms - run[-1][0] < 25 and len(run) >= 20)):
                wipes.append(run)
                handover = ms - run[-1][0] < 25
                run = []
                if handover:
                    continue
            run.append((ms, sum(w * h for _, _, w, h in rects)))
        if run:
            wipes.append(run)
        return [[ms for ms, _ in w] for w in wipes if len(w) >= 5], \
            [[px for _, px in w] for w in wipes if len(w) >= 5]  # lone full paints: phrases finished

    def key_latencies(self):
        """ms from each press to the program's first drawing after it (before the next)."""
        out = []
        starts = [ms for ms, _, _ in self.damage]
        j = 0
        for i, p in enumerate(self.presses):
            end = self.presses[i + 1] if i + 1 < len(self.presses) else p + 1000
            while j < len(starts) and starts[j] <= p:
                j += 1
            if j < len(starts) and starts[j] < end:
                out.append(starts[j] - p)
        return out


def stats(values):
    if not values:
        return "n/a"
    sd = statistics.pstdev(values) if len(values) > 1 else 0.0
    return (f"mean {statistics.mean(values):.2f}, sd {sd:.2f}, "
            f"min {min(values):.2f}, max {max(values):.2f} (n {len(values)})")


def percentile(values, q):
    if not values:
        return None
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def fmt(value, unit, digits=1):
    return "n/a" if value is None else f"{value:.{digits}f} {unit}"


def benchmarks(path, aggregate="median"):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == aggregate:
            out[b["run_name"].replace("/manual_time", "")] = b
    return data["context"], out


def machine(runs):
    model = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    saved = os.path.join(runs, "loadavg")  # as bench/run left it after the sessions
    with open(saved if os.path.exists(saved) else "/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    return f"{os.cpu_count()} CPUs ({model}), load average at the end {load}"


def in_process(runs, p):
    context, paint = benchmarks(os.path.join(runs, "qt-paint.json"))
    _, least = benchmarks(os.path.join(runs, "qt-paint.json"), "min")
    p("== Painters through the Qt backend, Qt's offscreen platform (median of the repetitions,")
    p("   in brackets the least disturbed repetition)")
    p(f"   {context['date']}, Google Benchmark library built as {context['library_build_type']}")
    p("   time = the paint delivery alone (updateWindow: the core's painter into the retained")
    p("   picture); '+ shown' adds Qt's paintEvent and the offscreen flush. allocs = heap")
    p("   allocations of the whole process (Qt's too) per paint. Target met or MISSED by the")
    p("   median, for the paint alone / with it shown.")
    rows = [("a correct key's repaint", "keyRepaint/correct", 300),
            ("a miss's repaint", "keyRepaint/miss", 300),
            ("a wipe frame (any of the 41)", "wipeFrame/any", 300),
            ("a full play-screen paint", "fullPlayPaint/play", 2000)]
    for label, name, target in rows:
        b = paint[name]
        shown = paint[name + "_flush"]
        verdict = "/".join("met" if t < target else "MISSED"
                           for t in (b["real_time"], shown["real_time"]))
        p(f"   {label:30s} {b['real_time']:6.1f} ({least[name]['real_time']:5.1f}) us"
          f"  + shown {shown['real_time']:6.1f} ({least[name + '_flush']['real_time']:5.1f}) us"
          f"   < {target} us: {verdict:13s} rects {b['rects']:.0f}, pixels {b['pixels']:.0f},"
          f" allocs {b['allocs']:.0f}")
    w = paint["wipeFrame/any"]
    p(f"   {'':30s} closing frames {w['closing_us']:.1f} us, opening frames {w['opening_us']:.1f} us")
    _, judge = benchmarks(os.path.join(runs, "judge.json"))
    p("== The judge and a whole game on the simulated platform (median of the repetitions)")
    for name, b in judge.items():
        extra = f"  allocations {b['allocations']:.0f}" if "allocations" in b else ""
        p(f"   {name:30s} {b['real_time']:10.3f} {b['time_unit']}{extra}")


def whole_process(runs, p):
    programs = [("kelmora", "KelmoraTyping"), ("tipp10", "TIPP10"), ("klavaro", "Klavaro")]
    if os.path.isdir(os.path.join(runs, "before-1")):  # bench/run with BEFORE=...
        programs.insert(0, ("before", "before"))
    sessions = {}
    for key, _ in programs:
        sessions[key] = [Session(os.path.join(runs, d)) for d in sorted(os.listdir(runs))
                         if d.startswith(key + "-") and d[len(key) + 1:].isdigit()]
    game = Session(os.path.join(runs, "kelmora-game"))
    firsts = {key: Session(os.path.join(runs, key + "-first")) for key, _ in programs}

    def figures(s):
        a, b = s.samples["title10"], s.samples["title30"]
        wakeups = (None if a["switches"] is None else
                   (b["switches"] - a["switches"]) / ((b["ms"] - a["ms"]) / 1000))
        keys = s.key_latencies()
        return dict(map=s.mapped_ms, paint=s.first_paint_ms(), rss=a["rss"] / 1024,
                    pss=None if a["pss"] is None else a["pss"] / 1024,
                    cpu=s.cpu_percent("title10", "title30"), wakeups=wakeups,
                    key50=percentile(keys, 0.5), key99=percentile(keys, 0.99), keys=len(keys))

    table = {key: [figures(s) for s in sessions[key]] for key, _ in programs}
    n = min(len(v) for v in table.values())
    p(f"== Whole process in Xvfb, no window manager: the first screen (median of {n} runs each,")
    p("   taken in turns; the first start with an empty home is apart, below)")
    header = "".join(f"{name:>16s}" for _, name in programs)
    if any(key == "before" for key, _ in programs):
        p("   'before': the build given as BEFORE, run in the same turns; targets and ratios")
        p("   are today's build's (KelmoraTyping)")
    p(f"   {'':34s}{header}   ratio to TIPP10, Klavaro   target")
    # The game's own key to screen: the letters typed in play (Tab on the title draws
    # nothing); the peers': Tab moving their focus on their first screen.
    games = {key: Session(os.path.join(runs, key + "-game")) for key in ("kelmora", "before")
             if os.path.isdir(os.path.join(runs, key + "-game"))}
    for key, g in games.items():
        keys = g.key_latencies()
        table[key] = [dict(f, key50=percentile(keys, 0.5), key99=percentile(keys, 0.99),
                           keys=len(keys)) for f in table[key]]
    # The wipe frame's pixels, from the game sessions (the wipes after the first).
    for key in table:
        pixels = [px for w in games[key].wipes()[1][1:] for px in w] if key in games else []
        table[key] = [dict(f, frame=median(pixels)) for f in table[key]]
    # target: (relation, limit or None, factor of TIPP10's figure or None)
    rows = [("start -> first window mapped", "map", "ms", 1, None),
            ("start -> first paint", "paint", "ms", 1, ("<=", None, 0.8)),
            ("resident memory after 10 s", "rss", "MiB", 1, None),
            ("private memory (Pss_Anon) at 10 s", "pss", "MiB", 1, ("<=", None, 1.0)),
            ("CPU over 20 s idle", "cpu", "%", 4, ("<=", 0.01, None)),
            ("wakeups a second, idle", "wakeups", "/s", 2, ("<=", 0.0, None)),
            ("key to screen, median", "key50", "ms", 2, None),
            ("key to screen, p99", "key99", "ms", 2, ("<=", None, 1.0)),
            ("a wipe frame: pixels pushed to X", "frame", "px", 0, ("<=", 15216, None))]
    for label, field, unit, digits, target in rows:
        medians = {key: median([f[field] for f in table[key]]) for key, _ in programs}
        cells = "".join(f"{fmt(medians[key], unit, digits):>16s}" for key, _ in programs)
        k = medians["kelmora"]
        ratios = ", ".join("n/a" if k is None or medians[o] is None
                           else "(peer ~0)" if medians[o] < 10 ** -digits
                           else f"{k / medians[o]:.2f}" for o in ("tipp10", "klavaro"))
        verdict = ""
        if target:
            _, limit, factor = target
            if factor is not None:
                ref = medians["tipp10"]
                limit = None if ref is None else ref * factor
                text = f"<= {factor:g} x TIPP10"
            else:
                text = f"<= {limit:g} {unit}"
            ok = k is not None and limit is not None and k <= limit
            verdict = f"{text}: {'met' if ok else 'MISSED'}"
        p(f"   {label:34s}{cells}   {ratios:26s} {verdict}")
    for key, name in programs:
        runs_text = "; ".join(f"map {f['map']:.0f} paint {f['paint']:.0f} ms, {f['rss']:.1f} MiB"
                              f" (anon {fmt(f['pss'], 'MiB')}), {f['cpu']:.4f} %,"
                              f" {fmt(f['wakeups'], '/s', 2)}, key p99 {fmt(f['key99'], 'ms', 2)}"
                              f" of {f['keys']}" for f in table[key])
        p(f"   {name} runs: {runs_text}")
    p("   the first start, empty home: " + "; ".join(
        f"{name} window {fmt(firsts[key].mapped_ms, 'ms', 0)}, paint {fmt(firsts[key].first_paint_ms(), 'ms', 0)}"
        for key, name in programs))
    for key, name in programs:
        s = sessions[key][-1]
        p(f"   {name} /usr/bin/time of its last run: {' '.join(f'{k} {v}' for k, v in s.time.items())}")

    for key in ("before", "kelmora"):
        if key in games:
            game_session(games[key], "KelmoraTyping" + (" (before)" if key == "before" else ""), p)
    clock(game, p)


def game_session(s, name, p):
    game_keys = s.key_latencies()
    p(f"== {name} through a session: title, 10 wipes, a game typed at 8 keys/s, close")
    p(f"   start -> first window {fmt(s.mapped_ms, 'ms', 0)}, -> first paint {fmt(s.first_paint_ms(), 'ms', 0)}")
    wipes, wipe_pixels = s.wipes()
    if wipes:
        opening = wipes[0]
        title_ms = next((ms for ms, d, _ in s.damage if d == FULL and ms > opening[-1]), None)
        p(f"   the opening wipe: {len(opening)} frames (25 by design), title painted at"
          f" {fmt(title_ms, 'ms', 0)} after the start")
    for label, a, b in [("on the title, idle (10..30 s)", "title10", "title30"),
                        ("during 10 wipes in a row", "wipes0", "wipes1"),
                        ("during play, typing (5..25 s)", "play5", "play25")]:
        sa, sb = s.samples[a], s.samples[b]
        p(f"   {label:32s} CPU {s.cpu_percent(a, b):6.3f} % (Xvfb {s.cpu_percent(a, b, 'xcpu'):6.3f} %)"
          f" over {(sb['ms'] - sa['ms']) / 1000:.1f} s; resident {sb['rss'] / 1024:.1f} MiB")
    typed = [ms for ms in s.presses]
    if len(typed) > 1:
        rate = (len(typed) - 1) / ((typed[-1] - typed[0]) / 1000)
        p(f"   keys typed: {len(typed)} at {rate:.2f} a second; key to screen (press to the first"
          f" drawing): median {fmt(percentile(game_keys, 0.5), 'ms', 2)}, p99"
          f" {fmt(percentile(game_keys, 0.99), 'ms', 2)}, max {fmt(max(game_keys) if game_keys else None, 'ms', 2)}"
          f" ({len(game_keys)} answered)")
    later_pixels = [px for w in wipe_pixels[1:] for px in w]
    if later_pixels:
        p(f"   a wipe frame pushes to X: median {median(later_pixels):.0f} pixels"
          f" (the whole client area: {634 * 434}); {len(later_pixels)} frames")
    p(f"   at time over: resident {s.samples['timeover']['rss'] / 1024:.1f} MiB,"
      f" peak (VmHWM) {s.samples['timeover']['hwm'] / 1024:.1f} MiB")
    p(f"   /usr/bin/time: {' '.join(f'{k} {v}' for k, v in s.time.items())}")


def clock(s, p):
    wipes, _ = s.wipes()
    p("== The clock, in the real program (times of the flushes the X server saw)")
    later = wipes[1:]
    frames = [len(w) for w in later]
    spans = [w[-1] - w[0] for w in later]
    intervals = [b - a for w in later for a, b in zip(w, w[1:])]
    p(f"   wipes after the first: {len(later)}, frames each {sorted(set(frames))} (41 by design)")
    p(f"   first to last frame: {stats(spans)} ms (40 periods: 2000 ms)")
    p(f"   frame intervals: {stats(intervals)} ms (50 by design)")
    if later:
        # Enter (or Space) to the target's paint: the tick that brings the first frame
        # comes 0..50 ms after the key, then 41 frames.
        p(f"   41 frames at one per 50 ms tick: {41 * 50} ms; measured first frame to the"
          f" target's paint {stats([w[-1] - w[0] + 50 for w in later])} ms (with the first period)")
    play = s.flushes(DISPLAY)
    game_wipe_end = later[-1][-1] if later else 0
    play_ms = next((ms for ms, _ in play if ms > game_wipe_end), None)
    over = [(ms, sv) for ms, sv in s.flushes(TIME_OVER) if play_ms and ms > play_ms]
    # (the play screen's first paint draws the remaining time too: not a tick)
    ticks = [(ms, sv) for ms, sv in s.flushes(TIME_LEFT) if play_ms and ms > play_ms + 0.5]
    countdown = [ms for ms, _ in s.flushes(COUNTDOWN) if ms > game_wipe_end and play_ms and ms < play_ms]
    if play_ms and over:
        play_server = next(sv for ms, _, sv in s.damage if ms == play_ms)
        length = over[0][0] - play_ms
        length_server = over[0][1] - play_server
        verdict = "met" if abs(length - 120000) <= 20 else "MISSED"
        p(f"   a whole game: {len(ticks)} ticks, play screen to TimeOver {length:.1f} ms"
          f" (X server clock {length_server} ms); 120 ticks of 1000 ms: off by {length - 120000:+.1f} ms"
          f"   target within 20 ms: {verdict}")
        tick_times = [play_ms] + [ms for ms, _ in ticks]
        p(f"   tick intervals: {stats([b - a for a, b in zip(tick_times, tick_times[1:])])} ms")
        # The clock's own rate, apart from when each tick happened to be delivered: the
        # least-squares line through the 121 paints, and each paint's lateness against it.
        n = len(tick_times)
        xs = range(n)
        mx, my = (n - 1) / 2, statistics.mean(tick_times)
        slope = sum((x - mx) * (y - my) for x, y in zip(xs, tick_times)) / sum((x - mx) ** 2 for x in xs)
        line = [my + slope * (x - mx) for x in xs]
        late = [y - f for y, f in zip(tick_times, line)]
        p(f"   the clock's rate: {slope:.3f} ms a tick, 120 ticks = {120 * slope:.1f} ms"
          f" ({120 * slope - 120000:+.1f}); each paint against that line: {stats(late)} ms")
        if countdown:
            cd = [game_wipe_end] + countdown + [play_ms]
            p(f"   countdown 3, 2, 1, Start!!, play: intervals {[round(b - a) for a, b in zip(cd, cd[1:])]} ms")
        correct = [ms for ms, _ in s.flushes(SCORE) if play_ms < ms < over[0][0]]
        judged = [ms for ms, _ in s.flushes(REACTION) if play_ms < ms < over[0][0]]
        phrase_ends = [ms for ms, d, _ in s.damage if d == FULL and play_ms < ms < over[0][0]]
        p(f"   during play: {len(judged)} paints after a key, {len(correct)} of them with a new score"
          f" (correct keys), {len(phrase_ends)} full repaints (phrases finished)")
    else:
        p("   the game's play screen or its time over was not seen")


def read_rows(path):
    """A soak's lines "<what> <n> <figures...>" as {n: [figures]}, and its header."""
    rows, header = {}, ""
    with open(path) as f:
        for line in f:
            w = line.split()
            if len(w) > 2 and w[1].isdigit() and all(v.lstrip("-").isdigit() for v in w[2:]):
                rows.setdefault(w[0], {})[int(w[1])] = [int(v) for v in w[2:]]
            elif not header:
                header = line.strip()
    return rows, header


def flat_from(games, column):
    """The first game after which the column never changes again."""
    last = max(games)
    n = last
    while n - 1 in games and games[n - 1][column] == games[last][column]:
        n -= 1
    return n


def kib(value):
    return f"{value / 1024:.1f} KiB"


def memory_over_games(runs, p):
    p("== Memory over games: what one life of the program keeps after each game (flat: nothing")
    p("   kept per game)")
    path = os.path.join(runs, "soak.txt")
    if os.path.exists(path):
        rows, _ = read_rows(path)
        games = rows["game"]
        last = max(games)
        p(f"   simulated platform, {last} games, every operator new counted (live blocks, bytes):")
        shown = sorted({n for n in (1, 2, 3, 10, 25, last) if n in games})
        p("     after game " + ", ".join(f"{n}: {games[n][0]} / {games[n][1]}" for n in shown))
        b2, y2 = games[2][0], games[2][1]
        p(f"     game 2 to game {last}: {games[last][0] - b2:+d} blocks, {games[last][1] - y2:+d} bytes;"
          f" operator new calls a game: median {median([g[2] for g in games.values()]):.0f}, all freed"
          f" by the game's end; after the close {rows['closed'][0][0]} blocks")
    path = os.path.join(runs, "qt-soak.txt")
    if os.path.exists(path):
        rows, _ = read_rows(path)
        games = rows["game"]
        start = rows["started"][0]
        last = max(games)
        p(f"   Qt backend, offscreen, {last} games as fast as they paint (the whole process: Qt's heap")
        p("   too). live blocks, live bytes, malloc's from the system, Pss_Anon, phrases shown so far:")
        p(f"     started:  {start[0]:6d} {kib(start[1]):>12s} {kib(start[2]):>12s} {start[3]:6d} kB")
        for n in sorted({n for n in (1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 40, 50, 75, last) if n in games}):
            g = games[n]
            p(f"     game {n:3d}: {g[0]:6d} {kib(g[1]):>12s} {kib(g[2]):>12s} {g[3]:6d} kB   {g[4]:3d} phrases")
        all_shown = next(n for n in sorted(games) if games[n][4] == games[last][4])
        a, z = games[all_shown], games[last]
        p(f"     the last new phrase shown in game {all_shown}; game 1 to {all_shown}:"
          f" {a[0] - games[1][0]:+d} blocks, {kib(a[1] - games[1][1])},"
          f" Pss_Anon {a[3] - games[1][3]:+d} kB; game {all_shown} to {last}: {z[0] - a[0]:+d} blocks,"
          f" {z[1] - a[1]:+d} bytes, Pss_Anon {z[3] - a[3]:+d} kB (blocks flat from game"
          f" {flat_from(games, 0)}, bytes from game {flat_from(games, 1)})")
    path = os.path.join(runs, "games", "games")
    if os.path.exists(path):
        with open(path) as f:
            samples = [[int(v) for v in line.split()] for line in f if line.strip()]
        p(f"   the real program in Xvfb, {len(samples) - 1} games typed without a miss; after each:"
          " Pss_Anon, [heap] Rss, RSS (kB)")
        p("     " + "; ".join(f"{s[0]}: {s[3]}, {s[5]}, {s[2]}" for s in samples))


def main():
    runs = sys.argv[1]
    lines = []
    p = lines.append
    p(f"KelmoraTyping benchmarks: {machine(runs)}")
    in_process(runs, p)
    memory_over_games(runs, p)
    whole_process(runs, p)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
