#!/usr/bin/env python3
"""Runs bench/json_bench (interleaved repetitions) and prints the bench/README.md table:
best throughput of each library per document and operation, and our ratio to RapidJSON."""
import json
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench/json_bench"
reps = sys.argv[2] if len(sys.argv) > 2 else "7"
raw = subprocess.run(
    [binary, "--benchmark_format=json", f"--benchmark_repetitions={reps}",
     "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2"],
    check=True, capture_output=True, text=True).stdout
best = {}
size = {}
for b in json.loads(raw)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name = b["run_name"]  # e.g. ParseGreenhex/doc:1
    best[name] = max(best.get(name, 0.0), b["bytes_per_second"] / 1e6)
    if name.startswith("ParseGreenhex"):  # input bytes = rate x time of one iteration
        size[name[-1]] = b["bytes_per_second"] * b["cpu_time"] * 1e-9

docs = ["feed", "coords", "catalog"]
print("sizes: " + ", ".join(f"{d} {size.get(str(i), 0) / 1e3:.0f} KB" for i, d in enumerate(docs)))
libs = ["Greenhex", "RapidJson", "Nlohmann", "Simdjson", "SimdjsonOnDemand", "Yyjson"]
print("| document | operation | greenhex | RapidJSON | nlohmann/json | simdjson DOM | simdjson On-Demand | yyjson | greenhex / RapidJSON | greenhex / yyjson |")
print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
for op in ["Parse", "Print"]:
    for i, doc in enumerate(docs):
        row = [best.get(f"{op}{lib}/doc:{i}", 0.0) for lib in libs]
        ratio = row[0] / row[1] if row[1] else 0.0
        yy = f"{row[0] / row[5]:.2f}" if row[5] else "–"
        cells = " | ".join(f"{v:.0f}" if v else "–" for v in row)
        print(f"| {doc} | {op.lower()} | {cells} | {ratio:.2f} | {yy} |")
