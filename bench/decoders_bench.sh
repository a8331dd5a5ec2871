#!/bin/sh
# Files per second through the built-in decoders (DOCX, EML, RTF, MBOX), beside
# a raw-byte search of the same files.
#
#   bench/decoders_bench.sh [COUNT]
#
# Makes COUNT files of each kind (default 500) with make_decoder_corpus.py in a
# temporary folder and times tarvolin-cli over each kind, searching for a word
# that occurs nowhere so that every file is decoded whole. Each figure is the
# best of RUNS (default 3). TARVOLIN_CLI names the CLI (default:
# build-decoders/src/tarvolin-cli beside this script's repository).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${TARVOLIN_CLI:-$here/build-decoders/src/tarvolin-cli}
count=${1:-500}
runs=${RUNS:-3}
[ -x "$cli" ] || { echo "decoders_bench: no CLI at $cli (set TARVOLIN_CLI)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "decoders_bench: python3 is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
python3 "$here/bench/make_decoder_corpus.py" "$work" --count "$count"
mkdir -p "$work/none"

. "$here/bench/timing.sh"

# peak_rss COMMAND...: the peak resident memory of one run in MiB ("-" without GNU time).
peak_rss() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1 || true
        tail -n 1 "$work/rss" | awk '{printf "%.0f", $1 / 1024}'
    else
        echo -
    fi
}

startup=$(best_of "$cli" --decode all -t "xylophonequartz" "$work/none")
echo "start-up of the CLI on an empty folder: $startup s (included below)"
printf '%-6s %6s %9s  %-8s %9s %11s %9s %9s\n' kind files size way seconds files/s MiB/s "RSS MiB"
for kind in docx eml rtf mbox; do
    dir=$work/$kind
    files=$(find "$dir" -type f | wc -l)
    bytes=$(du -sb "$dir" | cut -f1)
    for way in decoded raw; do
        if [ "$way" = decoded ]; then decode=all; else decode=none; fi
        t=$(best_of "$cli" --decode "$decode" -t "xylophonequartz" "$dir")
        rss=$(peak_rss "$cli" --decode "$decode" -t "xylophonequartz" "$dir")
        echo "$kind $files $bytes $way $t $rss" | awk '{printf "%-6s %6d %8.1fM  %-8s %9.3f %11.1f %9.1f %9s\n",
            $1, $2, $3 / 1048576, $4, $5, $2 / $5, $3 / 1048576 / $5, $6}'
    done
done
