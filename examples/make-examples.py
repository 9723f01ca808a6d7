#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the example test files of this folder (code page 932, CR LF).

The recovery curves follow s' = A log10(t/t'), limited by the drawdown at the stop, with a little
scatter, so the files analyse to plausible conductivities. Run it from this folder; the committed
bytes are what it writes.
"""
import math
import random

PRESET = [0.5, 1, 1.5, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 55, 60]


def num(v):
    """A number as the program writes it: no trailing zeros, whole values without a point."""
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def q(text):
    return '"' + text + '"'


def recovery(initial, stable, pump_end, a_m, times, kind, seed):
    rnd = random.Random(seed)
    drawdown = abs(initial - stable)
    levels = []
    for t in times:
        s = min(drawdown * 0.97, a_m * math.log10((pump_end + t) / t))
        s += rnd.uniform(-0.01, 0.01)
        s = max(s, 0.0)
        levels.append(round(initial + s if kind == 0 else initial - s, 2))
    return levels


def test(survey, borehole, top, bottom, initial, stable, kind, method, volumes, step, a_m,
         times, notes, ignore=(), seed=1):
    rates = [(step * (i + 1), v) for i, v in enumerate(volumes)]
    levels = recovery(initial, stable, rates[-1][0], a_m, times, kind, seed)
    return dict(survey=survey, borehole=borehole, top=top, bottom=bottom, initial=initial,
                stable=stable, kind=kind, method=method, rates=rates,
                readings=list(zip(times, levels)), notes=notes, ignore=set(ignore))


def hyt002(t, header="HYT002", marks=True):
    lines = [q(header) + "," + q(t["survey"]),
             ",".join([q(t["borehole"])] + [num(x) for x in (t["top"], t["bottom"], t["initial"], t["stable"])]),
             f"{len(t['rates']) + 1},{len(t['readings'])},{t['kind']},4",
             f'{t["method"]},"","",""',
             '"re","se","r","ve"',
             q(t["notes"]),
             "0,0"]
    lines += [f"{num(tm)},{num(v)}" for tm, v in t["rates"]]
    for i, (tm, wl) in enumerate(t["readings"], start=1):
        item = f"{num(tm)},{num(wl)}"
        if marks:
            item += ",1" if i in t["ignore"] else ",0"
        lines.append(item)
    return lines


def headerless(t):
    lines = [",".join([q(t["borehole"])] + [num(x) for x in (t["top"], t["bottom"], t["initial"], t["stable"])]
                      + [str(len(t["rates"]) + 1), str(len(t["readings"])), str(t["kind"]), "4"]),
             "0,0"]
    lines += [f"{num(tm)},{num(v)}" for tm, v in t["rates"]]
    lines += [f"{num(tm)},{num(wl)}" for tm, wl in t["readings"]]
    lines.append(q(t["notes"]) + "," + q(t["survey"]))
    return lines


def hytm01(t):
    lines = ["HYTM01", t["borehole"], "試験深度", f"{num(t['top'])} {num(t['bottom'])}",
             "試験前水位 試験中安定水位", f"{num(t['initial'])} {num(t['stable'])}", "揚水"]
    lines += [f"{num(tm)} {num(v)}" for tm, v in t["rates"]]
    lines.append("WL")
    lines += [f"{num(tm)} {num(wl)}" for tm, wl in t["readings"]]
    lines.append("E")
    return lines


def write(name, lines):
    with open(name, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


SURVEY = "○○川護岸改修工事に伴う地質調査"
T20 = PRESET[:20]

write("pumping.HYT", hyt002(test(SURVEY, "B-1", 4.0, 6.0, 2.35, 5.80, 0, 0,
                                 [6.2, 6.0, 5.9, 6.1, 5.8], 2, 1.6, T20, "砂礫層\r\n揚水ポンプ使用", seed=11)))
write("injection.HYT", hyt002(test(SURVEY, "B-2", 7.0, 9.0, 8.40, 3.10, 1, 0,
                                   [9.6, 9.4, 9.5, 9.3], 2.5, 2.1, T20, "注水試験 細砂層", seed=12)))
write("old-hyt001.HYT", hyt002(test("旧形式の調査", "B-3", 2.0, 3.0, 1.20, 4.50, 0, 0,
                                    [4.1, 4.0, 3.9], 3, 1.9, PRESET[:16], "", seed=13),
                               header="HYT001", marks=False))
write("old-headerless.HYT", headerless(test("旧形式の調査", "B-4", 5.0, 7.5, 3.05, 6.70, 0, 0,
                                            [8.0, 7.8, 7.9, 7.7], 2, 2.4, PRESET[:18], "シルト混り砂",
                                            seed=14)))
write("old-hytm01.HYT", hytm01(test("", "B-5", 10.0, 12.0, 4.80, 9.20, 0, 0,
                                    [5.1, 5.0, 4.9, 5.0, 4.8], 2, 2.2, PRESET[:16], "", seed=15)))

# A numbered series down one borehole: intervals of 1 to 5 m, rates of a few litres a minute.
SERIES = [
    # top, bottom, initial, stable, volumes, step, A, method, ignore
    (2.0, 4.0, 1.85, 3.60, [7.0, 6.8, 6.9, 6.7, 6.8], 2, 0.9, 0, ()),
    (5.0, 7.0, 1.90, 5.40, [5.2, 5.0, 5.1, 4.9], 2.5, 1.7, 0, (3,)),
    (8.0, 11.0, 1.95, 7.10, [4.0, 3.9, 3.9, 3.8, 3.8, 3.7], 2, 2.6, 0, ()),
    (12.0, 13.0, 2.00, 9.50, [2.1, 2.0, 2.0], 5, 3.1, 1, ()),
    (14.0, 19.0, 2.05, 6.30, [12.5, 12.2, 12.3, 12.0], 2, 1.2, 0, ()),
    (20.0, 22.0, 2.10, 10.80, [1.6, 1.5, 1.5, 1.4, 1.5], 3, 3.4, 0, (1, 2)),
]
for i, (top, bottom, wl0, wl1, vols, step, a_m, method, ignore) in enumerate(SERIES):
    write(f"BH1-{i:02d}.HYT", hyt002(test("BH1 現場透水試験", "BH1", top, bottom, wl0, wl1, 0, method,
                                        vols, step, a_m, T20 if i % 2 == 0 else PRESET[:23],
                                        f"第{i + 1}区間", ignore=ignore, seed=20 + i)))
