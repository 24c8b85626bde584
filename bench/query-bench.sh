#!/usr/bin/env bash
# The query benchmark against Bullet, run as its figures are taken: a few runs,
# each of interleaved repetitions, pinned to the quietest core, then per row the
# median over runs of each side, how many times faster ours is than Bullet's,
# for each of Bullet's two sides ("bullet": its broadphase's own queries; "tree":
# its tree walked directly), and Bullet's tree time over the floor's (the
# "bound": the most that any index handing its candidates to the same tests could
# be faster by).
#   bench/query-bench.sh [QUERY_BENCH] [RUNS] [benchmark options...]
# QUERY_BENCH defaults to build-bench/bench/query_vs_library_bench, RUNS to 3.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build-bench/bench/query_vs_library_bench}
RUNS=${2:-3}
shift 2 || shift $# || true
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# The core that was idle the longest over one second.
quiet_core() {
  local a b
  a=$(grep '^cpu[0-9]' /proc/stat)
  sleep 1
  b=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk '{ n = NF / 2; idle = $(n + 5) - $5; print idle, substr($1, 4) }' |
    sort -rn | head -1 | cut -d' ' -f2
}

for run in $(seq "$RUNS"); do
  core=$(quiet_core)
  echo "run $run of $RUNS on core $core" >&2
  taskset -c "$core" "$BIN" --benchmark_repetitions=7 --benchmark_min_time=0.1 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/$run.csv" --benchmark_out_format=csv "$@" >/dev/null 2>"$OUT/$run.log" ||
    { cat "$OUT/$run.log" >&2; exit 1; }
done

# Rows "BM_<Kind>/<side>/<N>_median", real time in column 3 (µs).
cat "$OUT"/*.csv | awk -F, '
  $1 ~ /_median"?$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    split(name, p, "/"); row = p[1] "/" p[3]; side = p[2]
    key = row SUBSEP side; n = ++count[key]; value[key, n] = $3
    if (!(row in seen)) { seen[row] = 1; order[++rows] = row }
  }
  function median(key,   n, i, j, t, v) {
    n = count[key]; if (!n) return ""
    for (i = 1; i <= n; i++) v[i] = value[key, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    for (r = 1; r <= rows; r++) {
      row = order[r]; o = median(row SUBSEP "ours"); b = median(row SUBSEP "bullet")
      t = median(row SUBSEP "tree"); f = median(row SUBSEP "floor")
      printf "%-26s %10.4g %10.4g %10.4g %10s %7.2fx %7.2fx %8s\n", row, o, b, t, f == "" ? "-" : sprintf("%.4g", f),
             b / o, t / o, f == "" ? "-" : sprintf("%.2fx", t / f)
    }
  }' | sort -t/ -k1,1 -k2n |
  { printf "%-26s %10s %10s %10s %10s %8s %8s %8s\n" row ours bullet tree floor "vs bp" "vs tree" bound; cat; }
