# Timing helpers sourced by the benchmark scripts.

now() { date +%s.%N; }

# best_of COMMAND...: the shortest wall time of $runs runs, in seconds.
best_of() {
    best=
    r=0
    while [ "$r" -lt "$runs" ]; do
        t0=$(now)
        "$@" >/dev/null 2>&1 || true
        t1=$(now)
        best=$(echo "$t0 $t1 ${best:-}" | awk '{d = $2 - $1; if ($3 == "" || d < $3) print d; else print $3}')
        r=$((r + 1))
    done
    echo "$best"
}
