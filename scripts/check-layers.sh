#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the layers depend one way: each folder includes only its own layer's headers and
# those below it, and the Qt-free layers include no Qt header. Lists every include that breaks it.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder (git pathspecs, joined by commas), the include paths its files may name (a regular
# expression, matched at the start of the path), whether Qt headers are allowed. "core/[^/]+\.h" is
# core's top, the runtime; "codecs/[^/]+\.h" is codecs' top, the coder framework, which the methods
# stand on.
rules=(
    ":(glob)platform/core/* core/[^/]+\.h no-qt"
    "platform/core/text core/[^/]+\.h|core/text/ no-qt"
    "platform/core/save core/[^/]+\.h|core/text/|core/save/ no-qt"
    "codecs/kernels core/|codecs/kernels/ no-qt"
    ":(glob)codecs/*,:(exclude)codecs/IdCoderMIME.h core/|codecs/kernels/|codecs/[^/]+\.h no-qt"
    # Kept at its old path for a benchmark outside the project: only the method it stands for.
    "codecs/IdCoderMIME.h codecs/methods/IdCoderMIME\.h no-qt"
    "codecs/methods core/|codecs/kernels/|codecs/[^/]+\.h|codecs/methods/ no-qt"
    "codecs/streaming core/|codecs/kernels/|codecs/[^/]+\.h|codecs/methods/|codecs/streaming/ no-qt"
    "codecs/catalogue core/|codecs/kernels/|codecs/[^/]+\.h|codecs/methods/|codecs/streaming/|codecs/catalogue/ no-qt"
    "cli core/|codecs/|cli/ no-qt"
    "platform/os core/|os/ qt"
    "platform/ui core/|os/|ui/ qt"
    "platform/ui/textfield core/|ui/textfield/ qt"
    "platform/ui/textfield/model core/|ui/textfield/model/ no-qt"
    "platform/ui/controls core/|os/|ui/textfield/|ui/controls/ qt"
    "platform/ui/parts core/|os/|ui/textfield/|ui/controls/|ui/parts/ qt"
    "app core/|os/|ui/|codecs/|app/ qt"
)
broken=0
for rule in "${rules[@]}"; do
    read -r folder layers qt <<<"$rule"
    IFS=, read -ra pathspecs <<<"$folder"
    while IFS= read -r hit; do
        echo "$hit: includes a layer above or beside $folder"
        broken=1
    done < <(git grep -nE '^\s*#\s*include\s+"' -- "${pathspecs[@]}" | grep -vE "#\s*include\s+\"($layers)" || true)
    if [[ $qt == no-qt ]]; then
        while IFS= read -r hit; do
            echo "$hit: a Qt header in a Qt-free layer"
            broken=1
        done < <(git grep -nE '^\s*#\s*include\s+<Q' -- "${pathspecs[@]}" || true)
    fi
done

# Within each layer, no include circle between its units (a unit: NAME.h with NAME.cpp, named by
# its path): a circle makes its units one lump that can only be understood, tested and changed
# together.
for layer in platform/core platform/os platform/ui codecs cli app; do
    if ! python3 - "$layer" <<'PY'; then
import os, re, sys
layer = sys.argv[1]
prefix = layer.replace("platform/", "") + "/"
include = re.compile(r'^\s*#\s*include\s+"' + re.escape(prefix) + r'([A-Za-z0-9_/]+)\.h"', re.M)
edges = {}
for folder, _, files in os.walk(layer):
    for f in files:
        if f.endswith((".h", ".cpp")):
            unit = os.path.relpath(os.path.join(folder, f.rsplit(".", 1)[0]), layer)
            with open(os.path.join(folder, f), encoding="utf-8") as text:
                edges.setdefault(unit, set()).update(include.findall(text.read()))
for unit in edges:
    edges[unit] = {other for other in edges[unit] if other != unit and other in edges}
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
for unit in sorted(edges):
    if unit not in index:
        visit(unit)
for circle in circles:
    print("%s: include circle between %s" % (layer, ", ".join(circle)))
sys.exit(1 if circles else 0)
PY
        broken=1
    fi
done
exit "$broken"
