#!/usr/bin/env bash
# Times tarvolin-cli beside GNU grep and ripgrep on the corpus of make_corpus.py,
# with a warm page cache, and checks that tarvolin-cli's lists are the expected ones.
#
# Usage: bench/run.sh [CORPUS_DIR]     (default /tmp/tarvolin-own-bench)
# Env:   RUNS=5  CLI=build/src/tarvolin-cli
# Needs: hyperfine ripgrep python3 (scripts/install-deps.sh installs them)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=${1:-/tmp/tarvolin-own-bench}
RUNS=${RUNS:-5}
CLI=$(realpath "${CLI:-$ROOT/build/src/tarvolin-cli}")
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

[ -x "$CLI" ] || { echo "build first: bash scripts/build.sh" >&2; exit 2; }
if [ ! -f "$CORPUS/expected.txt" ]; then
  echo "making the corpus in $CORPUS ..." >&2
  python3 "$ROOT/bench/make_corpus.py" "$CORPUS"
fi
cd "$CORPUS"
cat small/*/*/*/* large/* > /dev/null  # warm the page cache

check() {  # query, part, command...: compares the command's list with expected.txt
  local q=$1 part=$2; shift 2
  "$@" | sed 's#^\./##' | sort > "$OUT/got"
  awk -F'\t' -v q="$q" -v p="$part/" '$1 == q && index($2, p) == 1 { print $2 }' expected.txt | sort > "$OUT/want"
  if cmp -s "$OUT/got" "$OUT/want"; then echo "ok"; else
    echo "MISMATCH ($(comm -23 "$OUT/want" "$OUT/got" | wc -l) missing, $(comm -13 "$OUT/want" "$OUT/got" | wc -l) extra)"; fi
}

median() {  # command...: median wall seconds over RUNS runs
  hyperfine -N --warmup 1 --runs "$RUNS" --output=pipe --export-json "$OUT/h.json" "$*" > /dev/null 2>&1
  python3 -c "import json,sys; print('%.3f' % json.load(open(sys.argv[1]))['results'][0]['median'])" "$OUT/h.json"
}

printf '%-8s %-34s %9s %9s  %s\n' part command median_s x_rg_j1 check
for part in small large; do
  for q in Kellerwald kellerwald Müller; do
    icase=""; [ "$q" = kellerwald ] && icase="-i"
    rg_t=""
    for cmd in "rg -j1 -lF $icase" "rg -lF $icase" "grep -rlF $icase" "CLI"; do
      if [ "$cmd" = CLI ]; then
        case_opt="-c"; [ -n "$icase" ] && case_opt=""
        run=("$CLI" $case_opt -t "$q" "$part"); label="tarvolin-cli $case_opt -t"
      else
        read -ra run <<< "$cmd"; run+=("$q" "$part"); label=$cmd
      fi
      t=$(median "${run[@]}")
      [ -n "$rg_t" ] || rg_t=$t  # the first row, rg -j1, is the yardstick
      printf '%-8s %-34s %9s %9.2f  %s\n' "$part" "$label '$q'" "$t" "$(python3 -c "print($t/$rg_t)")" \
        "$(check "$q" "$part" "${run[@]}")"
    done
  done
done
n=$(find small -type f | wc -l)
t=$(median "$CLI" small)
printf '%-8s %-34s %9s %9s  %s files/s\n' names "tarvolin-cli (records filled)" "$t" "" \
  "$(python3 -c "print(int($n/$t))")"
