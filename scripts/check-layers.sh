#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the layers depend one way: each folder includes only its own layer's headers and
# those below it, and the Qt-free layers include no Qt header. Lists every include that breaks it.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder, the layers its includes may name, whether Qt headers are allowed
rules=(
    "platform/core core no-qt"
    "codecs core|codecs no-qt"
    "cli core|codecs|cli no-qt"
    "platform/os core|os qt"
    "platform/ui core|os|ui qt"
    "app core|os|ui|codecs|app qt"
)
broken=0
for rule in "${rules[@]}"; do
    read -r folder layers qt <<<"$rule"
    while IFS= read -r hit; do
        echo "$hit: includes a layer above or beside $folder"
        broken=1
    done < <(git grep -nE '^\s*#\s*include\s+"' -- "$folder" | grep -vE "#\s*include\s+\"($layers)/" || true)
    if [[ $qt == no-qt ]]; then
        while IFS= read -r hit; do
            echo "$hit: a Qt header in a Qt-free layer"
            broken=1
        done < <(git grep -nE '^\s*#\s*include\s+<Q' -- "$folder" || true)
    fi
done

# Within each folder, no include circle between its units (a unit: NAME.h with NAME.cpp): a circle
# makes its units one lump that can only be understood, tested and changed together.
for folder in platform/core platform/os platform/ui codecs codecs/kernels cli app app/dialogs; do
    if ! python3 - "$folder" <<'PY'; then
import os, re, sys
folder = sys.argv[1]
prefix = re.escape(folder.replace("platform/", "")) + "/"
include = re.compile(r'^\s*#\s*include\s+"' + prefix + r'([A-Za-z0-9_]+)\.h"', re.M)
names = sorted(f.rsplit(".", 1)[0] for f in os.listdir(folder) if f.endswith((".h", ".cpp")))
edges = {name: set() for name in names}
for f in os.listdir(folder):
    if f.endswith((".h", ".cpp")):
        unit = f.rsplit(".", 1)[0]
        with open(os.path.join(folder, f), encoding="utf-8") as text:
            edges[unit] |= {m for m in include.findall(text.read()) if m != unit and m in edges}
# Tarjan's strongly connected components: every one with more than one unit is a circle.
index, low, stack, on_stack, circles = {}, {}, [], set(), []
def visit(unit):
    index[unit] = low[unit] = len(index)
    stack.append(unit)
    on_stack.add(unit)
    for other in sorted(edges[unit]):
        if other not in index:
            visit(other)
            low[unit] = min(low[unit], low[other])
        elif other in on_stack:
            low[unit] = min(low[unit], index[other])
    if low[unit] == index[unit]:
        component = []
        while not component or component[-1] != unit:
            component.append(stack.pop())
            on_stack.discard(component[-1])
        if len(component) > 1:
            circles.append(sorted(component))
for unit in names:
    if unit not in index:
        visit(unit)
for circle in circles:
    print("%s: include circle between %s" % (folder, ", ".join(circle)))
sys.exit(1 if circles else 0)
PY
        broken=1
    fi
done
exit "$broken"
