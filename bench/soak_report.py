#!/usr/bin/env python3
"""Report of a soak run (bench/soak.sh): what Zarn ran against what the
schedules ask for, read here on their own, without the engine.

Reads from the soak folder: schedule-N.xml (the versions), edits.tsv (when
each later version was put in place), stopped.txt, marks.txt (one line per
launch, written by zarnmark.exe) and the log files. Exits 1 when a minute was
missed, a task ran twice in a minute, a launch was not expected, the counts
disagree or a reload is missing.
"""
import collections
import datetime as dt
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

MINUTE = dt.timedelta(minutes=1)
FIELDS = (("minute", 0, 59), ("hour", 0, 23), ("dayofmonth", 1, 31), ("month", 1, 12),
          ("dayofweek", 0, 6))


def field_values(text, low, high):
    """The values a field stands for: "*", numbers, ranges and comma lists."""
    text = text.strip()
    if text == "*":
        return set(range(low, high + 1))
    values = set()
    for piece in text.split(","):
        if re.fullmatch(r"\d+", piece):
            values.add(int(piece))
        elif re.fullmatch(r"\d+-\d+", piece):
            first, last = map(int, piece.split("-"))
            values.update(range(first, last + 1))
        else:
            raise ValueError(f"the soak's schedules use no field like {text!r}")
    return {v for v in values if low <= v <= high}


def read_schedule(path):
    tasks = []
    for task in ET.parse(path).getroot().iter("task"):
        fields = {}
        for name, low, high in FIELDS:
            element = task.find(name)
            text = element.text if element is not None and element.text else "*"
            fields[name] = field_values(text, low, high)
        tasks.append((task.get("name"), fields))
    return tasks


def due(fields, minute):
    return (minute.minute in fields["minute"] and minute.hour in fields["hour"]
            and minute.day in fields["dayofmonth"] and minute.month in fields["month"]
            and (minute.weekday() + 1) % 7 in fields["dayofweek"])


def floor_minute(moment):
    return moment.replace(second=0, microsecond=0)


def parse_time(text):
    return dt.datetime.strptime(text, "%Y-%m-%d %H:%M:%S")


LOG_LINE = re.compile(r"^(\d{4})[/.-](\d{1,2})[/.-](\d{1,2})(?: (\d{1,2}):(\d{2}):(\d{2}))?\t(.*)$")


def read_log(folder):
    """(time, message) of every line of every log file, in order."""
    lines = []
    for path in sorted(glob.glob(os.path.join(folder, "log", "*.log"))):
        with open(path, encoding="cp932", errors="replace", newline="") as f:
            for raw in f.read().split("\r\n"):
                match = LOG_LINE.match(raw)
                if match:
                    parts = [int(p) if p else 0 for p in match.groups()[:6]]
                    lines.append((dt.datetime(*parts), match.group(7)))
    return lines


def read_marks(folder):
    marks = []
    path = os.path.join(folder, "marks.txt")
    if os.path.exists(path):
        with open(path, encoding="cp932", newline="") as f:
            for raw in f.read().split("\r\n"):
                if raw:
                    name, stamp = raw.split("\t")
                    marks.append((name, parse_time(stamp)))
    return marks


def main(folder):
    versions = {int(re.search(r"schedule-(\d+)\.xml$", p).group(1)): read_schedule(p)
                for p in glob.glob(os.path.join(folder, "schedule-*.xml"))}
    edits = []
    with open(os.path.join(folder, "edits.tsv")) as f:
        for row in f.read().split("\n"):
            if row:
                version, stamp = row.split("\t")
                edits.append((int(version), parse_time(stamp)))
    with open(os.path.join(folder, "stopped.txt")) as f:
        stopped = parse_time(f.read().strip())
    log = read_log(folder)
    marks = read_marks(folder)

    # The scheduler starts just after the line of its last parameter; a start
    # before second 2 also checks that minute, and on the fast clock the
    # start may slip past second 2, so the judged minutes begin after it.
    starts = [t for t, m in log if re.fullmatch(r"#\d+: --auto-start", m, re.I)]
    if not starts:
        print("no start line in the log: Zarn did not start")
        return 1
    started = starts[0]
    first = floor_minute(started) + MINUTE
    unsure = {floor_minute(started)}
    # The stop minute's launches may have been cut short: it is left out.
    last = floor_minute(stopped) - MINUTE
    window = []
    minute = first
    while minute <= last:
        window.append(minute)
        minute += MINUTE

    # Each edit lands at second 30; the next minute's check reads it.
    def version_at(minute):
        current = 1
        for version, stamp in edits:
            if floor_minute(stamp) < minute:
                current = version
        return current

    expected = collections.Counter()
    for minute in window:
        for name, fields in versions[version_at(minute)]:
            if due(fields, minute):
                expected[(name, minute)] += 1

    def in_window(moment):
        return first <= floor_minute(moment) <= last and floor_minute(moment) not in unsure

    # A mark comes after its minute's check, by the launches and log lines
    # before it; a check held up (a reload at the debug level writes a line
    # per part) can push it into a later minute. Each task's marks are
    # matched in order to its expected minutes, a mark to the earliest open
    # minute at most LATE_MINUTES before it.
    late_minutes = 3
    open_minutes = collections.defaultdict(list)
    for name, minute in sorted(expected, key=lambda k: k[1]):
        open_minutes[name].append(minute)
    seen = collections.Counter()
    unexpected = []
    doubled = []
    late = 0
    for name, t in sorted(marks, key=lambda m: m[1]):
        if not first <= floor_minute(t) <= last + late_minutes * MINUTE:
            continue
        pending = open_minutes[name]
        while pending and pending[0] < floor_minute(t) - late_minutes * MINUTE:
            pending.pop(0)
        if pending and pending[0] <= floor_minute(t):
            minute = pending.pop(0)
            seen[(name, minute)] += 1
            late += minute != floor_minute(t)
        elif floor_minute(t) <= last and floor_minute(t) not in unsure:
            key = (name, floor_minute(t))
            (doubled if any(n == name and abs((m - key[1]).total_seconds()) <= 60 * late_minutes
                            for n, m in seen) else unexpected).append(key)
    missed = sorted(k for k in expected if seen[k] == 0 and k[1] not in unsure)
    marked = sum(seen.values()) + len(doubled) + len(unexpected)

    # A minute's check starts at its second 2, or later when held up; one
    # that started after the last judged minute belongs to the stop minute.
    checks = [t for t, m in log if m == "check start" and first <= t <= stopped]
    checkable = int((floor_minute(stopped) - first) / MINUTE) + 1
    unchecked = max(0, checkable - len(checks))
    run_lines = collections.Counter()
    failed_runs = []
    # Each followed run's end: zarnmark ends with exit code 0.
    ended = 0
    failed_ends = []
    for t, m in log:
        if not in_window(t) or "\t" not in m:
            continue
        name, text = m.split("\t", 1)
        if text.startswith("OK, executed."):
            run_lines[name] += 1
        elif text.startswith("ended: exit code "):
            ended += 1
            if not text.startswith("ended: exit code 0 "):
                failed_ends.append((t, m))
        elif not text.startswith(("NOW IS THE TIME.", "Skipped.", "ar", "still running at exit.")):
            failed_runs.append((t, m))
    # A reload is the reading that ends in the "modified" line; it starts in
    # the check that saw the change.
    reloads = []
    reading = None
    for t, m in log:
        if m.endswith(" parse start."):
            reading = t
        elif m.endswith(" was modified. reload."):
            reloads.append(reading)
    expected_reloads = [floor_minute(stamp) + MINUTE for _, stamp in edits]
    notable = [(t, m) for t, m in log
               if "not checked" in m or "checked as one" in m or "set back" in m
              or "execute error" in m]
    seconds = sorted(t.second for t in checks)
    lags = sorted(t.second for name, t in marks if in_window(t))

    def spread(values):
        if not values:
            return "none"
        at = lambda q: values[min(len(values) - 1, int(q * len(values)))]
        return (f"min {values[0]} s, median {at(0.5)} s, 95% {at(0.95)} s, "
                f"max {values[-1]} s (n={len(values)})")

    names = sorted({name for v in versions.values() for name, _ in v})
    print(f"simulated run: {started:%Y-%m-%d %H:%M:%S} to {stopped:%Y-%m-%d %H:%M:%S}; "
          f"minutes {first:%H:%M} to {last:%m-%d %H:%M} judged ({len(window)} minutes)")
    print(f"minutes checked: {len(checks)} of {checkable}")
    print(f"minutes missed: {unchecked} without a check; "
          f"{len(missed)} expected launches missing")
    print(f"tasks run twice in a minute: {len(doubled)}")
    print(f"unexpected launches: {len(unexpected)}; marks that landed in a later minute: {late}")
    print(f"launches: expected {sum(expected.values())}, marked {marked}, "
          f"logged as run {sum(run_lines.values())}; failed launches logged: {len(failed_runs)}")
    print(f"runs followed to their end: {ended}; ended with an exit code other than 0: {len(failed_ends)}")
    print(f"{'task':24} {'expected':>8} {'marked':>8} {'logged':>8}")
    for name in names:
        e = sum(n for (task, _), n in expected.items() if task == name)
        s = sum(n for (task, _), n in seen.items() if task == name)
        print(f"{name:24} {e:8} {s:8} {run_lines[name]:8}")
    print(f"reloads: {len(reloads)} at "
          f"{', '.join(f'{t:%H:%M:%S}' for t in reloads) or '-'}; edits at "
          f"{', '.join(f'{s:%H:%M:%S}' for _, s in edits) or '-'}")
    print(f"check second within the minute: {spread(seconds)}")
    print(f"mark second within the minute (launch delay): {spread(lags)}")
    for what, items in (("missed", missed), ("doubled", doubled), ("unexpected", unexpected)):
        for name, minute in items[:10]:
            print(f"  {what}: {name} at {minute:%Y-%m-%d %H:%M}")
    for t, m in (failed_runs + failed_ends + notable)[:10]:
        print(f"  log: {t:%Y-%m-%d %H:%M:%S} {m}")

    reloads_ok = [floor_minute(t) for t in reloads] == expected_reloads
    counts_ok = sum(expected.values()) == marked == sum(run_lines.values())
    good = (not missed and not doubled and not unexpected and not unchecked and not failed_runs
            and not failed_ends and ended > 0 and not notable and counts_ok and reloads_ok and window)
    print("result: " + ("nothing missed, nothing doubled, every launch accounted for"
                        if good else "FAILED"))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
