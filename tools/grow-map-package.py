#!/usr/bin/env python3
"""Copies the default package with its map table grown to N cells, as hexmap_bench grows it:
the default rows first, the added cells filling a square around them row by row, taking
ground, cloud and type from the default rows in turn.

    tools/grow-map-package.py 10000 /tmp/grown
    greenhex run --script one-frame.txt --package /tmp/grown --scene Scenes/HexGame
"""
import math
import shutil
import sys
from pathlib import Path

TABLE = "CsvConfig/MapConfig/地图表_MapInfoCfg.csv"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: grow-map-package.py CELLS DESTINATION")
    cells, dest = int(sys.argv[1]), Path(sys.argv[2])
    source = Path(__file__).resolve().parent.parent / "content"
    if dest.exists():
        sys.exit(f"grow-map-package: {dest} exists")
    shutil.copytree(source, dest)
    lines = (source / TABLE).read_text(encoding="utf-8").split("\n")
    header, rows = lines[:4], [line for line in lines[4:] if line]
    taken = set()
    kinds = []  # "type,ground,cloud"
    for row in rows:
        cols = row.split(",")
        taken.add((int(cols[0]), int(cols[1])))
        kinds.append(",".join(cols[2:5]))
    out = header + rows
    side = math.ceil(math.sqrt(cells))
    added = len(rows)
    for y in range(-(side // 2), side - side // 2):
        for x in range(-(side // 2), side - side // 2):
            if added >= cells:
                break
            if (x, y) not in taken:
                out.append(f"{x},{y},{kinds[added % len(kinds)]},,")
                added += 1
    (dest / TABLE).write_text("\n".join(out) + "\n", encoding="utf-8")
    print(f"{added} cells in {dest}")


if __name__ == "__main__":
    main()
