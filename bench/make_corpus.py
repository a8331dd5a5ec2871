#!/usr/bin/env python3
"""Makes the benchmark corpus: a reproducible tree of text files.

  OUT/small/   N small files (1-16 KB) in a nested tree, 4 levels deep
  OUT/large/   a few large files (default 8 x 32 MiB)
  OUT/expected.txt   for each query, the files that hold the word

Encodings: mostly ASCII; some UTF-8 without a mark, some Windows-1252, some
UTF-16 LE with a mark. The word "Kellerwald" is planted in ~1% of the files
(in mixed case in some), and "Müller" in the non-ASCII ones.

Usage: make_corpus.py OUT [--small N] [--large N] [--large-mb N]
"""
import argparse
import os
import random

WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at "
         "which but have an they you were her she there been one all we their has would when if "
         "so no will can more about said what up its into than them only some could new other "
         "time these two may first then do any like my now over such our man me even most made "
         "after also did many before must through back years where much your way well down should "
         "because each just those people how too little state good very make world still own see "
         "men work long get here between both life being under never day same another know while "
         "last might us great old year off come since against go came right used take three").split()
ACCENTED = ["café", "naïve", "Straße", "Zürich", "señor", "façade", "Åland", "crème"]


def line(rng, accented):
    words = [rng.choice(WORDS) for _ in range(rng.randint(4, 14))]
    if accented and rng.random() < 0.3:
        words[rng.randrange(len(words))] = rng.choice(ACCENTED)
    return " ".join(words)


def text(rng, size, accented):
    lines, total = [], 0
    while total < size:
        l = line(rng, accented)
        lines.append(l)
        total += len(l) + 1
    return lines


def encode(lines, kind):
    body = "\n".join(lines) + "\n"
    if kind == "utf8":
        return body.encode("utf-8")
    if kind == "cp1252":
        return body.encode("cp1252")
    if kind == "utf16":
        return b"\xff\xfe" + body.encode("utf-16-le")
    return body.encode("ascii")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--small", type=int, default=40000)
    ap.add_argument("--large", type=int, default=8)
    ap.add_argument("--large-mb", type=int, default=32)
    a = ap.parse_args()
    rng = random.Random(20261214)
    expected = {"Kellerwald": [], "kellerwald": [], "Müller": []}

    def plant(lines, token):
        i = rng.randrange(len(lines))
        words = lines[i].split(" ")
        words.insert(rng.randrange(len(words) + 1), token)
        lines[i] = " ".join(words)

    def write(rel, lines, kind, exact, anycase, mueller):
        path = os.path.join(a.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(encode(lines, kind))
        if exact:
            expected["Kellerwald"].append(rel)
        if exact or anycase:
            expected["kellerwald"].append(rel)
        if mueller:
            expected["Müller"].append(rel)

    for i in range(a.small):
        r = rng.random()
        kind = "ascii" if r < 0.86 else "utf8" if r < 0.95 else "cp1252" if r < 0.98 else "utf16"
        lines = text(rng, rng.randint(1024, 16384), kind != "ascii")
        exact = rng.random() < 0.01
        anycase = not exact and rng.random() < 0.01
        mueller = kind != "ascii" and rng.random() < 0.1
        if exact:
            plant(lines, "Kellerwald")
        if anycase:
            plant(lines, rng.choice(["KELLERWALD", "kellerWald"]))
        if mueller:
            plant(lines, "Müller")
        rel = "small/d%02d/d%02d/d%02d/f%05d.%s" % (i % 10, i // 10 % 10, i // 100 % 40, i,
                                                  rng.choice(["txt", "log", "md", "csv"]))
        write(rel, lines, kind, exact, anycase, mueller)

    for i in range(a.large):
        kind = ["ascii", "utf8", "cp1252", "utf16"][i % 4]
        lines = text(rng, a.large_mb * 1024 * 1024 // (2 if kind == "utf16" else 1), kind != "ascii")
        exact = i % 3 == 0
        if exact:
            lines[-3] += " Kellerwald"  # near the end: the whole file is read
        mueller = kind != "ascii" and i % 2 == 1
        if mueller:
            lines[-2] += " Müller"
        write("large/big%02d.txt" % i, lines, kind, exact, False, mueller)

    with open(os.path.join(a.out, "expected.txt"), "w", encoding="utf-8") as f:
        for q, files in expected.items():
            for rel in sorted(files):
                f.write("%s\t%s\n" % (q, rel))


main()
