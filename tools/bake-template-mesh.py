#!/usr/bin/env python3
"""Bakes the children of a template that draw one mesh file with one material into a single
mesh, so the template makes one object and one renderer instead of one per child.

    tools/bake-template-mesh.py content GridRes/Cloud/Cloud_Full Art/Meshes/Cloud_Full [0,-0.766,0.643]

reads content/GridRes/Cloud/Cloud_Full.json, writes the baked mesh to
content/Art/Meshes/Cloud_Full.json and the template back with the mesh on its root.
Children may be moved, turned about y and scaled uniformly; anything else is refused.
A blended material draws its triangles in the mesh's order: give the view direction of
the camera that shows it (the map camera's forward), and the children go in far to near,
as the renderer sorts separate objects.
"""
import json
import math
import sys


def main(package, template, mesh_out, forward=None):
    path = f"{package}/{template}.json"
    root = json.load(open(path, encoding="utf-8"))
    positions, normals, colors, triangles = [], [], [], []
    kinds = set()
    children = root.get("children", [])
    if forward:
        f = [float(v) for v in forward.strip("[]").split(",")]

        def depth(child):
            mesh = json.load(open(f"{package}/{child['components'][0]['fields']['mesh']}.json"))
            p = mesh["positions"]
            lo = [min(p[i::3]) for i in range(3)]
            hi = [max(p[i::3]) for i in range(3)]
            c = [(a + b) / 2 for a, b in zip(lo, hi)]
            ry = math.radians(child.get("rotation", [0, 0, 0])[1])
            k = child.get("scale", [1, 1, 1])[0]
            at = child.get("position", [0, 0, 0])
            w = [at[0] + k * (c[0] * math.cos(ry) + c[2] * math.sin(ry)), at[1] + k * c[1],
                 at[2] + k * (-c[0] * math.sin(ry) + c[2] * math.cos(ry))]
            return sum(a * b for a, b in zip(w, f))

        children = sorted(children, key=depth, reverse=True)
    for child in children:
        if child.get("children"):
            sys.exit(f"{path}: {child['name']} has children of its own")
        (comp,) = child["components"]
        fields = comp["fields"]
        kinds.add((fields["mesh"], fields["material"]))
        rx, ry, rz = child.get("rotation", [0, 0, 0])
        sx, sy, sz = child.get("scale", [1, 1, 1])
        if rx or rz or not (sx == sy == sz):
            sys.exit(f"{path}: {child['name']} is turned about x or z or scaled unevenly")
        px, py, pz = child.get("position", [0, 0, 0])
        mesh = json.load(open(f"{package}/{fields['mesh']}.json", encoding="utf-8"))
        c, s = math.cos(math.radians(ry)), math.sin(math.radians(ry))
        base = len(positions) // 3
        for i in range(0, len(mesh["positions"]), 3):
            x, y, z = mesh["positions"][i : i + 3]
            nx, ny, nz = mesh["normals"][i : i + 3]
            # A turn about y as the engine's quaternions make it: x' = x cos + z sin.
            positions += [round(px + sx * (x * c + z * s), 5), round(py + sx * y, 5),
                          round(pz + sx * (-x * s + z * c), 5)]
            normals += [round(nx * c + nz * s, 5), ny, round(-nx * s + nz * c, 5)]
        colors += mesh.get("colors", [])
        triangles += [base + t for t in mesh["triangles"]]
    if len(kinds) != 1:
        sys.exit(f"{path}: the children draw {len(kinds)} mesh and material pairs, not one")
    ((_, material),) = kinds
    out = {"positions": positions, "normals": normals, "colors": colors, "triangles": triangles}
    with open(f"{package}/{mesh_out}.json", "w", encoding="utf-8") as f:
        json.dump(out, f, separators=(",", ":"))
    baked = {"name": root["name"],
             "components": [{"kind": "MeshRenderer",
                             "fields": {"mesh": mesh_out, "material": material}}]}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(baked, f, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main(*sys.argv[1:5])
