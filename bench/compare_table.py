#!/usr/bin/env python3
"""Prints the medians of a conversion_bench JSON report as a Markdown table, with the ratio of every peer's
time to ours for the same operation and document (above 1: ours is faster)."""
import json
import sys

OURS = "ours"


def medians(report):
    rows = {}
    # One repetition gives no aggregates: its single runs stand for the medians.
    single = not any(b.get("aggregate_name") for b in report["benchmarks"])
    for b in report["benchmarks"]:
        if b.get("aggregate_name") != "median" and not (single and b.get("run_type") == "iteration"):
            continue
        operation, library, document = b["run_name"].split("/")[:3]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        rows[(operation, document, library)] = {
            "ms": b["cpu_time"] * scale,
            "mbs": b.get("bytes_per_second", 0) / 1e6,
            "ns_per_property": b.get("per_property", 0) * 1e9,
        }
    return rows


def main(path):
    with open(path) as f:
        report = json.load(f)
    rows = medians(report)
    context = report["context"]
    print(f"{context.get('num_cpus')} × {context.get('mhz_per_cpu')} MHz, "
          f"{report['benchmarks'][0].get('repetitions', '?')} repetitions, medians of CPU time.")
    print()
    print("| operation | document | library | median ms | MB/s | ns/property | peer time ÷ ours |")
    print("|---|---|---|---:|---:|---:|---:|")
    order = {"write": 0, "read": 1, "floor": 2, "panel": 3}
    for (operation, document, library) in sorted(rows, key=lambda k: (order.get(k[0], 9), k[1], k[2] != OURS, k[2])):
        row = rows[(operation, document, library)]
        ours_key = ("read" if operation == "floor" else operation, document, OURS)
        ratio = ""
        if library != OURS and ours_key in rows:
            ratio = f"{row['ms'] / rows[ours_key]['ms']:.3g}"
        print(f"| {operation} | {document} | {library} | {row['ms']:.4g} | {row['mbs']:.0f} | "
              f"{row['ns_per_property']:.1f} | {ratio} |")
    print_goals(rows)


# The goals the conversions are measured against: (our operation, peer operation, peer library, wanted ratio),
# the ratio being the peer's time divided by ours.
GOALS = [
    ("read", "read", "rapidjson-sax", 1.0),
    ("write", "write", "rapidjson", 1.5),
    ("read", "read", "nlohmann", 5.0),
    ("write", "write", "nlohmann", 5.0),
]


def print_goals(rows):
    documents = sorted({k[1] for k in rows if k[0] in ("read", "write")})
    print()
    print("| ours | against | wanted | " + " | ".join(documents) + " |")
    print("|---|---|---:|" + "---:|" * len(documents))
    for operation, peer_operation, peer, wanted in GOALS:
        cells = []
        for document in documents:
            ours, other = rows.get((operation, document, OURS)), rows.get((peer_operation, document, peer))
            cells.append(f"{other['ms'] / ours['ms']:.2f}" if ours and other else "")
        print(f"| {operation} | {peer} | ≥ {wanted:g} | " + " | ".join(cells) + " |")
    # The window's share: the reader's own window, without tokenizing, against the reading time.
    cells = []
    for document in documents:
        ours, window = rows.get(("read", document, OURS)), rows.get(("floor", document, "window4095"))
        cells.append(f"{100 * window['ms'] / ours['ms']:.1f} %" if ours and window else "")
    print("| read | window4095 share | < 10 % | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main(sys.argv[1])
