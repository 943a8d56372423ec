#!/usr/bin/env python3
"""Checks that the sources under src/ include along the layers and never in a circle.

Each folder is one layer and may include from its own folder and from the folders listed for it
below, nothing else. From the bottom: the host interface (host/) and the PC's vocabulary (pc/);
the console on them, the show on the console; the key streams (keys/) and file code (files/)
beside the show; the hosts that stand in front of another (relay/); what a screen reader is
told, read from the host's frames (speech/); the backends (backends/*/) on those; the program
on everything. A backend's subfolders (loader, module, icon) belong to it. The program entries
may include anything; the system libraries of a backend only that backend.

Usage: check_includes.py SRC_DIR. Prints one line per fault and exits with 1 if there are any.
"""

import os
import re
import sys

# What a backend may include besides itself: everything below the backends.
BELOW_BACKENDS = {"host", "pc", "console", "keys", "files", "relay", "speech",
                  "backends/loader"}

# What each folder may include besides itself.
ALLOWED = {
    "host": set(),
    "pc": set(),
    "console": {"host", "pc"},
    "show": {"console", "host", "pc"},
    "keys": {"host", "pc"},
    "files": set(),
    "relay": {"host", "pc", "console", "keys", "files"},
    "speech": {"host", "pc"},
    "backends/loader": {"host"},
    "backends/headless": BELOW_BACKENDS,
    "backends/terminal": BELOW_BACKENDS,
    "backends/window": BELOW_BACKENDS,
    "backends/web": BELOW_BACKENDS,
}

# The program's entries, which put the layers together.
ENTRIES = {"main.cpp", "StandardDescriptors.cpp", "StandardDescriptors.h",
           "backends/web/WebMain.cpp"}

# System headers that only one backend may include.
SYSTEM_OWNERS = [
    (re.compile(r"SDL"), "backends/window"),
    (re.compile(r"X11/"), "backends/window"),
    (re.compile(r"chafa"), "backends/terminal"),
    (re.compile(r"termios"), "backends/terminal"),
    (re.compile(r"emscripten"), "backends/web"),
]

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def layer_of(path):
    """The layer of a file named relative to src/: its folder, a backend's subfolder its own."""
    folder = os.path.dirname(path)
    for layer in sorted(ALLOWED, key=len, reverse=True):
        if folder == layer or folder.startswith(layer + "/"):
            return layer
    return None


def sources(src):
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                full = os.path.join(root, name)
                yield os.path.relpath(full, src).replace(os.sep, "/")


def main():
    src = sys.argv[1]
    faults = []
    graph = {}
    for path in sources(src):
        layer = layer_of(path)
        if layer is None and path not in ENTRIES:
            faults.append(f"{path}: in no layer; add its folder to {os.path.basename(__file__)}")
            continue
        graph[path] = []
        with open(os.path.join(src, path), encoding="utf-8") as text:
            lines = text.read().splitlines()
        for number, line in enumerate(lines, 1):
            where = f"src/{path}:{number}"
            system = SYSTEM.match(line)
            if system:
                for pattern, owner in SYSTEM_OWNERS:
                    if pattern.search(system.group(1)) and layer != owner:
                        faults.append(f"{where}: <{system.group(1)}> belongs to src/{owner}")
                continue
            local = LOCAL.match(line)
            if not local:
                continue
            included = local.group(1)
            if not os.path.isfile(os.path.join(src, included)):
                faults.append(f'{where}: "{included}" is not a path from src/')
                continue
            graph[path].append(included)
            target = layer_of(included)
            if path in ENTRIES or target == layer or target in ALLOWED.get(layer, set()):
                continue
            faults.append(f'{where}: src/{layer or "."} may not include "{included}"')

    # A circle of includes: every step is followed from each file, depth first.
    state = {}

    def visit(path, trail):
        state[path] = "open"
        for included in graph.get(path, []):
            if state.get(included) == "open":
                circle = trail[trail.index(included):] + [included]
                faults.append("include circle: " + " -> ".join(circle))
            elif included not in state:
                visit(included, trail + [included])
        state[path] = "done"

    for path in graph:
        if path not in state:
            visit(path, [path])

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
