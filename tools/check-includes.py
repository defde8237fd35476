#!/usr/bin/env python3
"""Fails when an #include crosses a module boundary that engine/modules.txt or
game/modules.txt does not declare.

Each line of a modules file is `name: public dependencies | private dependencies`. A
module is the folder of its name, less the files that a line `name = file ...` gives to
another module (the game's composition root, which lives beside the pieces it puts
together). A module's headers may include its own module and its public dependencies; its
sources also its private ones. Engine modules name only engine modules and never include
game code; game folders may include any engine module. Neither declared graph may have a
cycle: the build makes one library per module and links them in that order. `--graph`
prints the includes as found, in the same form, to help when a module is added; `--root
DIR` checks another tree.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_modules(layer, owners):
    """{name: (public, private)} from LAYER/modules.txt, and the errors found in it; the
    files given to a module by name go into OWNERS (path from the root: module)."""
    path = os.path.join(ROOT, layer, "modules.txt")
    modules, errors = {}, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, files = line.partition("=")
            if sep and ":" not in name:
                for file in files.split():
                    owners[f"{layer}/{file}"] = name.strip()
                continue
            name, sep, deps = line.partition(":")
            name = name.strip()
            if not sep or not re.fullmatch(r"[a-z_]+", name) or deps.count("|") > 1:
                errors.append(f"{layer}/modules.txt:{number}: expected 'name: public | private'")
                continue
            public, _, private = deps.partition("|")
            if name in modules:
                errors.append(f"{layer}/modules.txt:{number}: {name} is declared twice")
            modules[name] = (public.split(), private.split())
    return modules, errors


def scan(layer):
    """[(file, line number, included path)] below LAYER/, one per quoted include."""
    found = []
    for folder, dirs, files in os.walk(os.path.join(ROOT, layer)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        found.append((rel, number, m.group(1)))
    return found


def module_of(path, owners):
    """('engine', 'render') for engine/render/gles3/X.h; None for a file at a layer's top."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] not in ("engine", "game"):
        return None
    return (parts[0], owners.get(path, parts[1]))


def find_cycle(modules):
    state, stack = {}, []

    def visit(name):
        state[name] = 1
        stack.append(name)
        public, private = modules[name]
        for dep in public + private:
            if dep not in modules:
                continue
            if state.get(dep) == 1:
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                cycle = visit(dep)
                if cycle:
                    return cycle
        stack.pop()
        state[name] = 2
        return None

    for name in sorted(modules):
        if name not in state:
            cycle = visit(name)
            if cycle:
                return cycle
    return None


def main():
    global ROOT
    if "--root" in sys.argv:
        ROOT = os.path.abspath(sys.argv[sys.argv.index("--root") + 1])
    declared, errors, owners = {}, [], {}
    for layer in ("engine", "game"):
        declared[layer], file_errors = read_modules(layer, owners)
        errors += file_errors
        for name, (public, private) in sorted(declared[layer].items()):
            for dep in public + private:
                if dep not in declared[layer] or dep == name:
                    errors.append(f"{layer}/modules.txt: {name} depends on unknown module {dep}")
    for path, name in sorted(owners.items()):
        if not os.path.isfile(os.path.join(ROOT, path)):
            errors.append(f"{path.split('/')[0]}/modules.txt: {path} given to {name} does not exist")
        if name not in declared[path.split("/")[0]]:
            errors.append(f"{path.split('/')[0]}/modules.txt: {path} given to unknown {name}")
    for layer in ("engine", "game"):
        cycle = find_cycle(declared[layer])
        if cycle:
            errors.append(f"{layer}/modules.txt: cycle " + " -> ".join(cycle))

    found = {}
    for layer in ("engine", "game"):
        for path, number, included in scan(layer):
            where = f"{path}:{number}"
            module = module_of(path, owners)
            if module is None:
                errors.append(f"{where}: file outside any module folder")
                continue
            if ".." in included.split("/"):
                errors.append(f'{where}: "{included}" climbs out of its folder; name it from the root')
                continue
            target = module_of(included, owners)
            if target is None or target == module:
                continue
            if target[0] == "game" and layer == "engine":
                errors.append(f'{where}: engine code includes game code "{included}"')
                continue
            found.setdefault(module, {}).setdefault(target, set()).add(path.endswith(".h"))
            if module[1] not in declared[layer]:
                errors.append(f"{where}: {layer}/{module[1]} is not declared in {layer}/modules.txt")
                continue
            if target[0] != layer:
                continue  # game code may include any engine module
            public, private = declared[layer][module[1]]
            header = not path.endswith((".cpp", ".cc"))
            if target[1] in public or (not header and target[1] in private):
                continue
            if target[1] in private:
                errors.append(f'{where}: header includes "{included}", a private dependency of '
                              f"{layer}/{module[1]}; make it public in {layer}/modules.txt")
            else:
                errors.append(f'{where}: {layer}/{module[1]} includes "{included}" but does not '
                              f"declare {target[1]} in {layer}/modules.txt")

    if "--graph" in sys.argv:
        for (layer, name), targets in sorted(found.items()):
            same = sorted(t for (l, t), _ in targets.items() if l == layer and True in _)
            rest = sorted(t for (l, t), h in targets.items() if l == layer and True not in h)
            print(f"{layer}/{name}: {' '.join(same)} | {' '.join(rest)}")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
