#!/usr/bin/python3
"""The lookup a Python user would write: thefuzz's process.extract with
fuzz.ratio (backed by python3-levenshtein) over the same stored segments.

Arguments: the stored segments file, the queries file (one segment a line,
Latin-1), how many queries to time. Prints the median milliseconds per
query and the number of queries timed."""
import statistics
import sys
import time

from thefuzz import fuzz, process


def lines(path):
    with open(path, encoding="latin-1", newline="\n") as f:
        return f.read().split("\n")


def main():
    choices = lines(sys.argv[1])
    queries = lines(sys.argv[2])[: int(sys.argv[3])]
    times = []
    for q in queries:
        start = time.perf_counter()
        process.extract(q, choices, scorer=fuzz.ratio, limit=5)
        times.append((time.perf_counter() - start) * 1000.0)
    print(f"{statistics.median(times):.3f} {len(times)}")


if __name__ == "__main__":
    main()
