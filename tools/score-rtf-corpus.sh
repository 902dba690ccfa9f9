#!/bin/sh
# Scores our RTF reader against the shared corpus of real documents (developer use only):
# runs `vexlib rtf2text` over every corpus file into a temporary directory, reports files that
# crash or hang the reader, then prints the corpus's own comparison with LibreOffice's text.
#
#   tools/score-rtf-corpus.sh [VEXLIB] [extra compare.py options, e.g. --worst 20]
#
# VEXLIB defaults to build-rtf/vexlib, then build/vexlib; RTF_CORPUS overrides the corpus path.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
corpus=${RTF_CORPUS:-/work/shared/rtf-corpus}
vexlib=
case ${1:-} in
    ""|-*) ;;
    *) vexlib=$1; shift ;;
esac
if [ -z "$vexlib" ]; then
    for candidate in "$here/build-rtf/vexlib" "$here/build/vexlib"; do
        if [ -x "$candidate" ]; then vexlib=$candidate; break; fi
    done
fi
if [ -z "$vexlib" ] || [ ! -x "$vexlib" ]; then
    echo "score-rtf-corpus: no vexlib program found; build it or name it" >&2
    exit 2
fi
if [ ! -d "$corpus/rtf" ]; then
    echo "score-rtf-corpus: no corpus at $corpus" >&2
    exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
cd "$corpus/rtf" || exit 2
find . -iname '*.rtf' | sort > "$out/.files"
while IFS= read -r file; do
    rel=${file#./}
    target="$out/${rel%.*}.txt"
    mkdir -p "$(dirname "$target")"
    QT_QPA_PLATFORM=offscreen timeout 20 "$vexlib" rtf2text "$rel" > "$target" 2> "$out/.stderr"
    status=$?
    if [ $status -ne 0 ]; then
        failures=$((failures + 1))
        case $status in
            124) echo "HANG    $rel" ;;
            *) echo "FAILED  $rel (exit status $status)" ;;
        esac
    fi
done < "$out/.files"
rm -f "$out/.files" "$out/.stderr"
echo "files that crashed, failed or hung: $failures"
python3 "$corpus/compare.py" "$out" --ref "$corpus/reference" "$@"
