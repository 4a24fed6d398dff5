#!/usr/bin/env bash
# Formats every C++ file git tracks with the repository's .clang-format: scripts/format.sh [--check]
# With --check nothing is written; the files that would change are listed and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
    echo "format: clang-format not found; scripts/setup.sh installs clang-format-14" >&2
    exit 2
fi
mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' '*.inl' '*.hpp')
if [ "${1:-}" = --check ]; then
    bad=()
    for f in "${files[@]}"; do
        [ -f "$f" ] || continue
        "$fmt" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
    done
    if [ ${#bad[@]} -gt 0 ]; then
        printf 'format: not formatted: %s\n' "${bad[@]}" >&2
        echo "format: run scripts/format.sh to format them" >&2
        exit 1
    fi
    echo "format: ${#files[@]} files formatted"
else
    existing=(); for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
    "$fmt" -i "${existing[@]}"
fi
