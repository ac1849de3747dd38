#!/usr/bin/env python3
"""The coverage of ./make.sh coverage, from gcovr's JSON: lines and branches
taken per folder, and the error branches the tests never take (a branch not
taken whose line, or the line under it that never ran, answers a failure).

    coverage_report.py COVERAGE.json [ROOT]
"""
import json
import os
import re
import sys

# A line that answers a failure: returns false, 0, -1, null or an error,
# sets the last error, or says what went wrong.
FAILURE = re.compile(
    r"return\s+(false|FALSE|0|-1|nullptr|NULL|ERROR_\w+|err\b|rc\b|status_)|SetLastError\(|\bFail\w*\(|"
    r"\berror\s*=|Message\(|Damaged\(|EXPECT_|ASSERT_")


def folder_of(path):
    parts = path.split("/")
    # ui/, pdl/zqcmn/ and platform/ are read by their own folders.
    depth = 3 if parts[:2] == ["pdl", "zqcmn"] and len(parts) > 3 else 2
    return "/".join(parts[:min(depth, len(parts) - 1)]) or "."


def main():
    data = json.load(open(sys.argv[1]))
    root = sys.argv[2] if len(sys.argv) > 2 else "."
    folders = {}
    untaken = []
    for f in data["files"]:
        path = f["file"]
        lines = {ln["line_number"]: ln for ln in f["lines"] if not ln.get("gcovr/noncode")}
        sums = folders.setdefault(folder_of(path), [0, 0, 0, 0])
        try:
            text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read().split("\n")
        except OSError:
            text = []
        for number, ln in sorted(lines.items()):
            sums[0] += 1
            sums[1] += ln["count"] > 0
            branches = ln.get("branches", [])
            sums[2] += len(branches)
            sums[3] += sum(1 for b in branches if b["count"] > 0)
            if ln["count"] == 0 or not any(b["count"] == 0 for b in branches):
                continue
            here = text[number - 1] if number <= len(text) else ""
            below = lines.get(number + 1)
            under = text[number] if number < len(text) and below and below["count"] == 0 else ""
            if FAILURE.search(here) or FAILURE.search(under):
                untaken.append("%s:%d: %s" % (path, number, (here.strip() + " " + under.strip()).strip()))
    total = [0, 0, 0, 0]
    print("%-28s %16s %18s" % ("folder", "lines", "branches"))
    for folder in sorted(folders):
        s = folders[folder]
        total = [a + b for a, b in zip(total, s)]
        print("%-28s %7d/%-6d %3d%% %7d/%-6d %3d%%" % (folder, s[1], s[0], 100 * s[1] // max(s[0], 1), s[3], s[2],
                                                       100 * s[3] // max(s[2], 1)))
    print("%-28s %7d/%-6d %3d%% %7d/%-6d %3d%%" % ("all", total[1], total[0], 100 * total[1] // max(total[0], 1),
                                                   total[3], total[2], 100 * total[3] // max(total[2], 1)))
    print("\nError branches the tests never take (%d):" % len(untaken))
    for line in untaken:
        print("  " + line)


if __name__ == "__main__":
    main()
