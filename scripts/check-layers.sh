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
exit "$broken"
