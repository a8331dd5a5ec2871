#!/bin/sh
# PDF pages per second through each way of reading PDF files (PDFium through
# Qt Pdf, the pdftotext converter, the raw reading), beside pdftotext alone on
# the same files.
#
#   bench/pdf_bench.sh [FOLDER_WITH_PDFS]
#
# Without a folder, the PDFs under /usr/share/doc are copied COPIES times
# (default 20) into a temporary corpus. Each measurement is the best of RUNS
# (default 3). The CLI searches for a word that occurs nowhere, so every page
# of every file is read. TARVOLIN_CLI names the CLI (default:
# build-pdf/src/tarvolin-cli beside this script's repository).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${TARVOLIN_CLI:-$here/build-pdf/src/tarvolin-cli}
copies=${COPIES:-20}
runs=${RUNS:-3}
for tool in pdftotext pdfinfo; do
    command -v "$tool" >/dev/null || { echo "pdf_bench: $tool (poppler-utils) is needed" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "pdf_bench: no CLI at $cli (set TARVOLIN_CLI)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

if [ $# -ge 1 ]; then
    corpus=$1
else
    corpus=$work/corpus
    mkdir -p "$corpus"
    n=0
    find /usr/share/doc -type f -iname '*.pdf' > "$work/sources"
    [ -s "$work/sources" ] || { echo "pdf_bench: no PDFs under /usr/share/doc; give a folder" >&2; exit 2; }
    while IFS= read -r f; do
        i=0
        while [ "$i" -lt "$copies" ]; do
            n=$((n + 1))
            cp "$f" "$corpus/$n.pdf"
            i=$((i + 1))
        done
    done < "$work/sources"
fi

find "$corpus" -type f -iname '*.pdf' > "$work/files"
files=$(wc -l < "$work/files")
pages=0
while IFS= read -r f; do
    p=$(pdfinfo "$f" 2>/dev/null | awk '/^Pages:/ {print $2}')
    pages=$((pages + ${p:-0}))
done < "$work/files"
echo "corpus: $files files, $pages pages, $(du -sh "$corpus" | cut -f1)"

. "$here/bench/timing.sh"

pdftotext_alone() {
    while IFS= read -r f; do
        pdftotext -enc UTF-8 "$f" "$work/out.txt" || true
    done < "$work/files"
}

report() {
    echo "$1 $2" | awk -v pages="$pages" '{printf "%-28s %8.3f s  %9.1f pages/s\n", $1, $2, pages / $2}'
}

report "pdftotext-alone" "$(best_of pdftotext_alone)"
for way in pdfium xpdf plain; do
    report "tarvolin-cli--pdf-$way" \
        "$(best_of "$cli" -f '*.pdf' -t 'qzv-not-in-any-pdf-xkq' --pdf "$way" "$corpus")"
done
