#!/usr/bin/env python3
"""Prints the medians of a conversion_bench JSON report as a Markdown table, with the ratio of every peer's
time to ours for the same operation and content (above 1: ours is faster), and a table of the ratios against
the goals of the conversions, each marked pass or miss."""
import json
import sys

OURS = "ours"
# rich's twins hold its content in another text: rows on them are set against ours on rich.
SAME_CONTENT = {"rich-u": "rich", "rich-raw": "rich"}


def medians(report):
    rows = {}
    # One repetition gives no aggregates: its single runs stand for the medians.
    single = not any(b.get("aggregate_name") for b in report["benchmarks"])
    for b in report["benchmarks"]:
        if b.get("aggregate_name") != "median" and not (single and b.get("run_type") == "iteration"):
            continue
        operation, library, document = b["run_name"].split("/")[:3]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        mbs = b.get("bytes_per_second", 0) / 1e6
        rows[(operation, document, library)] = {
            "ms": b["cpu_time"] * scale,
            "mbs": mbs,
            "ns_per_byte": b["per_byte"] * 1e9 if "per_byte" in b else (1e3 / mbs if mbs else 0),
            "ns_per_property": b.get("per_property", 0) * 1e9,
        }
    return rows


def ours_key(operation, document):
    """Our run that a row is set against: the read of the same content for a floor and for a twin."""
    return ("read" if operation == "floor" else operation, SAME_CONTENT.get(document, document), OURS)


def main(path):
    with open(path) as f:
        report = json.load(f)
    rows = medians(report)
    context = report["context"]
    print(f"{context.get('num_cpus')} × {context.get('mhz_per_cpu')} MHz, "
          f"{report['benchmarks'][0].get('repetitions', '?')} repetitions, medians of CPU time.")
    print()
    print("| operation | document | library | median ms | MB/s | ns/byte | ns/property | time ÷ ours |")
    print("|---|---|---|---:|---:|---:|---:|---:|")
    order = {"write": 0, "read": 1, "floor": 2, "panel": 3}
    for key in sorted(rows, key=lambda k: (order.get(k[0], 9), k[1], k[2] != OURS, k[2])):
        operation, document, library = key
        row = rows[key]
        against = ours_key(operation, document)
        ratio = f"{row['ms'] / rows[against]['ms']:.3g}" if against != key and against in rows else ""
        # A row that counts no bytes or properties (the float parses) leaves their columns empty.
        mbs = f"{row['mbs']:.0f}" if row["mbs"] else ""
        per_byte = f"{row['ns_per_byte']:.3f}" if row["ns_per_byte"] else ""
        per_property = f"{row['ns_per_property']:.1f}" if row["ns_per_property"] else ""
        print(f"| {operation} | {document} | {library} | {row['ms']:.4g} | {mbs} | {per_byte} | {per_property} | "
              f"{ratio} |")
    print_goals(rows)


def speed_goal(operation, document, peer, peer_document, wanted):
    return {"operation": operation, "document": document, "peer": (operation, peer_document, peer),
            "wanted": wanted}


# The goals the conversions are measured against: the peer's time divided by ours, at least the wanted ratio.
GOALS = (
    [speed_goal("read", d, peer, d, wanted)
     for d in ("flat", "tree") for peer, wanted in (("simdjson-dom", 1.0), ("rapidjson-sax", 1.4))]
    + [speed_goal("read", "rich", "rapidjson-sax", "rich", 1.0),
       speed_goal("read", "rich", "rapidjson-sax", "rich-u", 1.6),
       # The same content in raw UTF-8 is read no slower than with "#" codes.
       speed_goal("read", "rich-raw", OURS, "rich", 1.0)]
    + [speed_goal("write", d, "rapidjson", d, 1.5) for d in ("flat", "tree", "rich")]
    + [speed_goal("read", d, "nlohmann", d, 5.0) for d in ("flat", "tree", "rich")]
    + [speed_goal("read", "rich", "nlohmann", "rich-u", 5.0), speed_goal("read", "rich-raw", "nlohmann", "rich", 5.0)]
    + [speed_goal("write", d, "nlohmann", d, 5.0) for d in ("flat", "tree", "rich")]
)
# The floors' share of the reading time, below which the window is cheap enough.
FLOORS = ("window4095", "window4095-refill")
FLOOR_SHARE = 0.10


def mark(passed):
    return "pass" if passed else "miss"


def print_goals(rows):
    print()
    print("| ours | against | wanted | peer time ÷ ours | | against exact numbers |")
    print("|---|---|---:|---:|---|---:|")
    for goal in GOALS:
        ours = rows.get((goal["operation"], goal["document"], OURS))
        peer = rows.get(goal["peer"])
        operation, peer_document, library = goal["peer"]
        # RapidJSON's reading with full precision beside its default one, against which the goal is set.
        exact = rows.get((operation, peer_document, library + "-exact"))
        ratio, passed = "", ""
        if ours and peer:
            value = peer["ms"] / ours["ms"]
            ratio, passed = f"{value:.2f}", mark(value >= goal["wanted"])
        exact_ratio = f"{exact['ms'] / ours['ms']:.2f}" if ours and exact else ""
        print(f"| {operation}/{OURS}/{goal['document']} | {operation}/{library}/{peer_document} | "
              f"≥ {goal['wanted']:g} | {ratio} | {passed} | {exact_ratio} |")
    for floor in FLOORS:
        for document in ("flat", "tree", "rich"):
            ours, window = rows.get(("read", document, OURS)), rows.get(("floor", document, floor))
            share, passed = "", ""
            if ours and window:
                value = window["ms"] / ours["ms"]
                share, passed = f"{100 * value:.1f} %", mark(value < FLOOR_SHARE)
            print(f"| read/{OURS}/{document} | floor/{floor}/{document} share | < {100 * FLOOR_SHARE:g} % | "
                  f"{share} | {passed} | |")


if __name__ == "__main__":
    main(sys.argv[1])
