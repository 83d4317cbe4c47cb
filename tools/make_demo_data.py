#!/usr/bin/env python3
"""Writes the demo working directory (demo/): SP.DAT, EXPT.CNF and a data
directory with three parts, their studies, samples and category amounts, in
the chart program's record layouts."""
import os
import random
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "demo")
data = os.path.join(out, "DATA")
os.makedirs(data, exist_ok=True)
rnd = random.Random(1987)


def field(text, width):
    return text.ljust(width)[:width].encode("ascii")


def write(name, records):
    with open(os.path.join(data, name), "wb") as f:
        for r in records:
            f.write(r)


def date(month, day, year=2026):
    return f"{month:02d}-{day:02d}-{year:04d}"


directory = []


def part(number, pno, desc, titles, comment, reserved, names, studies):
    directory.append(b"Y" + field(pno, 15) + field(desc, 15) + field("", 9))
    recs = [struct.pack("<hh", len(names), reserved) + b" " * 26]
    for name, content in titles:
        recs.append(field(name, 15) + field(content, 15))
    recs.append(field(comment, 30))
    recs += [b" " * 30] * 5
    padded = names + [""] * (reserved - len(names))
    for i in range(0, reserved, 2):
        recs.append(field(padded[i], 15) + field(padded[i + 1], 15))
    for s, study in enumerate(studies, start=1):
        if study is None:
            recs.append(b"D" + b" " * 29)
            continue
        start, comments, samples = study
        recs.append(b"Y" + field(start, 10) + b" " * 19)
        srecs = [field(c, 30) for c in comments]
        crecs = []
        for (d, size, defective, amounts) in samples:
            srecs.append(b"N" + field(d, 10) + field(str(size), 6) + field(str(defective), 6) + b" " * 7)
            if reserved:
                crecs.append(b"".join(field(str(a), 6) for a in amounts) + b" " * 6 * (reserved - len(amounts)))
        write(f"PAP-{number}.{s}", srecs)
        if reserved:
            write(f"PAC-{number}.{s}", crecs)
    write(f"PAP-{number}", recs)


def samples(count, size, mean, used, month=10, shift=None):
    result = []
    for k in range(count):
        defective = max(0, int(rnd.gauss(mean, mean ** 0.5)))
        if shift and k >= shift[0]:
            defective += shift[1]
        amounts = [0] * used
        for _ in range(defective if used else 0):
            amounts[min(int(rnd.expovariate(0.6)), used - 1)] += 1
        day = 1 + k % 28
        result.append((date(month + k // 28, day), size, defective, amounts[:used]))
    return result


part(1, "BRACKET-100", "STEEL BRACKET", [("LINE", "3"), ("SHIFT", "A"), ("SUPPLIER", "NORTHWAY STEEL")],
     "FINAL INSPECTION AFTER PAINT", 20,
     ["SCRATCH", "DENT", "BURR", "CRACK", "MISSING HOLE"],
     [(date(10, 1), ["OCTOBER PRODUCTION", "200 PIECES PER SAMPLE"], samples(30, 200, 7, 5)),
      (date(11, 2), ["NOVEMBER, NEW DIE FROM 11-15", ""], samples(25, 200, 5, 5, month=11, shift=(14, 6)))])
part(2, "GASKET-7", "RUBBER GASKET", [("PRESS", "12"), ("", ""), ("", "")], "", 0, [],
     [(date(9, 1), ["VISUAL CHECK", ""], samples(25, 500, 9, 0, month=9))])
directory.append(b"D" + b" " * 39)  # a deleted part, listed as Empty
part(4, "HOUSING-22", "PUMP HOUSING", [("CASTING", "SAND"), ("OPERATOR", "LEE"), ("", "")],
     "LEAK TEST AND VISUAL", 40,
     ["POROSITY", "LEAK", "COLD SHUT", "SHRINKAGE", "MISRUN", "FLASH", "INCLUSION", "CRACK",
      "WRONG DIMENSION", "BURN ON", "SCAB", "BLOWHOLE"],
     [None, (date(12, 1), ["DECEMBER", ""], samples(20, 80, 6, 12, month=12))])
with open(os.path.join(data, "PA-LIB"), "wb") as f:
    f.write(b"".join(directory))

with open(os.path.join(out, "SP.DAT"), "wb") as f:
    f.write(b"DATA\\\r\nC\r\n0\r\nNORTHWAY FABRICATION - QUALITY DEPT.\r\n")
with open(os.path.join(out, "EXPT.CNF"), "wb") as f:
    f.write(b"NORTHWAY FABRICATION - EXPERIMENTS\r\nC\r\n")
