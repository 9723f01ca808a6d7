#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make bench`: times Hytrace on generated test files and prints the figures that docs/performance.md
# records. Nothing here is asserted; the goals are printed next to the figures.
#   BUILD=build  the build folder (configured with RelWithDebInfo when missing)
#   RUNS=20      runs a hyperfine measurement takes (after 3 warm-up runs)
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RUNS=${RUNS:-20}
JOBS=${JOBS:-4}

# time_command NAME COMMAND: hyperfine when installed, else the median of RUNS runs.
time_command() {
  local name=$1 cmd=$2
  if command -v hyperfine >/dev/null; then
    hyperfine --style basic --warmup 3 --runs "$RUNS" -n "$name" "$cmd" 2>&1 | sed -n '/Time\|Range\|Benchmark/p'
  else
    local t=()
    for _ in $(seq "$RUNS"); do
      local s e
      s=$(date +%s%N)
      bash -c "$cmd" >/dev/null 2>&1
      e=$(date +%s%N)
      t+=($(((e - s) / 1000)))
    done
    local med
    med=$(printf '%s\n' "${t[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p")
    awk -v n="$name" -v m="$med" -v r="$RUNS" 'BEGIN { printf "  %-58s %10.2f ms (median of %d)\n", n, m / 1000, r }'
  fi
}

peak_rss() { # peak_rss COMMAND...: the "Maximum resident set size" of the command in MiB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {printf "%.2f MiB\n", $2 / 1024}'
}

startup() { # startup LABEL: the three programs in the same run, on the platform of the environment
  if command -v hyperfine >/dev/null; then
    hyperfine --style basic --warmup 3 --runs "$RUNS" -n "bare QMainWindow ($1)" "$BENCH/bench_bare_window" \
      -n "plain Qt window with the main window's widgets ($1)" "$BENCH/bench_plain_form" \
      -n "hytrace ($1)" "$BENCH/bench_hytrace_window $DATA/app" 2>&1 |
      sed -n '/Time\|Range\|Benchmark\|ran$\|faster/p'
  else
    time_command "bare QMainWindow ($1)" "$BENCH/bench_bare_window"
    time_command "plain Qt window with the main window's widgets ($1)" "$BENCH/bench_plain_form"
    time_command "hytrace ($1)" "$BENCH/bench_hytrace_window $DATA/app"
  fi
  echo "  the steps of hytrace's start-up ($1), median of 11 runs:"
  for _ in $(seq 11); do "$BENCH/bench_hytrace_window" "$DATA/app" --phases 2>/dev/null; done |
    awk '{ v = $(NF - 1); $(NF - 1) = ""; $NF = ""; sub(/ +$/, ""); if (!($0 in n)) order[++k] = $0; x[$0, ++n[$0]] = v }
         END { for (i = 1; i <= k; ++i) { s = order[i]; m = n[s]; c = 0
                 for (j = 1; j <= m; ++j) a[j] = x[s, j]
                 for (p = 1; p <= m; ++p) for (q = p + 1; q <= m; ++q) if (a[q] < a[p]) { t = a[p]; a[p] = a[q]; a[q] = t }
                 printf "    %-58s %10.2f ms\n", s, a[int((m + 1) / 2)] } }'
}

# Under Xvfb the script runs itself again for the start-up only, in the first run's DATA folder.
if [ "${1:-}" = --startup ]; then
  BENCH=$(cd "$BUILD" && pwd)/bench
  startup "$2"
  exit 0
fi


if [ ! -f "$BUILD/build.ninja" ] && [ ! -f "$BUILD/Makefile" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j "$JOBS" --target bench-programs

BIN=$(cd "$BUILD" && pwd)/bin
BENCH=$(cd "$BUILD" && pwd)/bench
DATA=$(mktemp -d /tmp/hytrace-bench.XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export QT_LOGGING_RULES="qt.qpa.*=false"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$DATA/runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# 500 test files: five stems SA- .. SE-, numbers 00..99, the example files in turn.
mkdir -p "$DATA/tests" "$DATA/app" "$DATA/out"
STEMS=(SA- SB- SC- SD- SE-)
examples=(examples/*.HYT)
i=0
for stem in "${STEMS[@]}"; do
  for n in $(seq -w 0 99); do
    cp "${examples[$((i % ${#examples[@]}))]}" "$DATA/tests/$stem$n.HYT"
    i=$((i + 1))
  done
done
FILES=("$DATA"/tests/*.HYT)

echo "== Machine"
echo "  nproc: $(nproc)"
echo "  CPU:   $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "  RAM:   $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
echo "  build: $BUILD ($(grep -m1 CMAKE_BUILD_TYPE "$BUILD/CMakeCache.txt" | cut -d= -f2))"
echo

echo "== 1. Analysis of 500 test files (goal <= 0.1 s; plain <= 2 x cat, --details <= 3 x cat)"
# The three commands side by side in one measurement, so that they share the machine's load.
ANALYZE="'$BIN/hytrace-cli' analyze $DATA/tests/*.HYT >/dev/null"
DETAILS="'$BIN/hytrace-cli' analyze --details $DATA/tests/*.HYT >/dev/null"
CAT="cat $DATA/tests/*.HYT >/dev/null"
if command -v hyperfine >/dev/null; then
  hyperfine --style basic --warmup 3 --runs "$RUNS" --export-csv "$DATA/analyze.csv" \
    -n "cat (the 500 files)" "$CAT" -n "hytrace-cli analyze (500 files)" "$ANALYZE" \
    -n "hytrace-cli analyze --details (500 files)" "$DETAILS" 2>&1 | sed -n '/Time\|Range\|Benchmark/p'
  awk -F, 'NR == 2 { cat = $2 } NR == 3 { printf "  analyze / cat:           %.2f (goal <= 2)\n", $2 / cat }
           NR == 4 { printf "  analyze --details / cat: %.2f (goal <= 3)\n", $2 / cat }' "$DATA/analyze.csv"
else
  time_command "cat, the 500 files" "$CAT"
  time_command "hytrace-cli analyze, 500 files" "$ANALYZE"
  time_command "hytrace-cli analyze --details, 500 files" "$DETAILS"
fi
time_command "hytrace-cli analyze, one file (the process start)" "'$BIN/hytrace-cli' analyze examples/BH1-01.HYT >/dev/null"
if command -v valgrind >/dev/null; then
  # Instructions do not depend on the machine's load as the times do.
  instructions() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/Collected/ { printf "%.1f M", $NF / 1e6 }'; }
  echo "  instructions (callgrind): cat $(instructions cat "${FILES[@]}")," \
    "analyze $(instructions "$BIN/hytrace-cli" analyze "${FILES[@]}")," \
    "analyze --details $(instructions "$BIN/hytrace-cli" analyze --details "${FILES[@]}")," \
    "analyze of one file $(instructions "$BIN/hytrace-cli" analyze examples/BH1-01.HYT)"
fi
"$BENCH/bench_analysis" "$DATA/tests" "${STEMS[@]}"
QT_QPA_PLATFORM=offscreen "$BENCH/bench_details" 2>/dev/null
echo

echo "== 2. Data sheets to PDF (goal <= 50 ms a sheet)"
export QT_QPA_PLATFORM=offscreen
time_command "hytrace-cli sheet, one sheet" "'$BIN/hytrace-cli' sheet examples/BH1-01.HYT -o $DATA/out/sheet.pdf"
# hytrace-cli hands the page commands to the page program; the difference is the hand-over.
PAGES=$BIN/../libexec/hytrace/hytrace-cli-pages
if [ -x "$PAGES" ]; then
  time_command "the page program itself, one sheet" "'$PAGES' sheet examples/BH1-01.HYT -o $DATA/out/sheet.pdf"
fi
time_command "hytrace-cli print, 100 sheets (SA-00 .. SA-99)" \
  "'$BIN/hytrace-cli' print --series $DATA/tests SA- 0 99 -o $DATA/out/series.pdf"
if command -v pdfinfo >/dev/null; then
  echo "  pages of series.pdf: $(pdfinfo "$DATA/out/series.pdf" | awk '/^Pages/ {print $2}')"
fi
"$BENCH/bench_sheet" examples/BH1-01.HYT "$DATA/tests" SA-
# A test whose survey name, borehole number and notes are a megabyte each: the file keeps them whole,
# the sheet cuts them where it draws them without measuring them whole.
MB=$(head -c 1048576 /dev/zero | tr '\0' x)
printf '"HYT002","%s"\r\n"%s",10,11,3.5,6.7\r\n2,5,0,4\r\n0,"","",""\r\n"re","se","r","ve"\r\n"%s"\r\n0,0\r\n10,20\r\n1,5.2,0\r\n2,4.8,0\r\n3,4.5,0\r\n5,4.2,0\r\n10,3.9,0\r\n' \
  "$MB" "$MB" "$MB" >"$DATA/long-texts.HYT"
echo "  the same, a test with texts of a megabyte (a 3 MB file):"
"$BENCH/bench_sheet" "$DATA/long-texts.HYT" "$DATA/tests" SA- | sed -n '/one sheet/p'
echo

echo "== 3. Start-up to the first painted window (goal <= 1.3 x the bare window)"
QT_QPA_PLATFORM=offscreen startup offscreen
if command -v xvfb-run >/dev/null; then
  export BUILD RUNS DATA
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --startup Xvfb
fi
echo

echo "== 4. Peak memory"
echo "  hytrace-cli analyze, 500 files (goal <= 30 MB): $(peak_rss "$BIN/hytrace-cli" analyze "${FILES[@]}")"
echo "  (goal <= 80 MB for the program after the result list)"
"$BENCH/bench_gui_memory" "$DATA/app" "$DATA/tests" "${STEMS[@]}" 2>/dev/null
echo

echo "== 5. Logger import of one million rows (goal <= 1 s and <= 200 MB)"
"$BENCH/bench_logger_file" "$DATA/logger.csv" 1000000
echo "  logger file: $(wc -l <"$DATA/logger.csv") lines, $(du -m "$DATA/logger.csv" | cut -f1) MB"
time_command "hytrace-cli import-logger, 1 000 000 rows at 0.5 s" \
  "'$BIN/hytrace-cli' import-logger $DATA/logger.csv --into examples/BH1-00.HYT -o $DATA/out/logger.HYT 2>/dev/null"
echo "  peak RSS: $(peak_rss "$BIN/hytrace-cli" import-logger "$DATA/logger.csv" --into examples/BH1-00.HYT -o "$DATA/out/logger.HYT")"
# Files the reader refuses: 100 MB without a line end, a header line of 40 MB (read once, memory bounded).
head -c 100000000 /dev/zero | tr '\0' a >"$DATA/noend.csv"
{ printf 'date,'; head -c 40000000 /dev/zero | tr '\0' x; printf '\r\n2026/05/10 10:00:00,1\r\n'; } >"$DATA/header.csv"
for f in noend header; do
  time_command "hytrace-cli import-logger refusing $f.csv" \
    "'$BIN/hytrace-cli' import-logger $DATA/$f.csv --into examples/BH1-00.HYT -o $DATA/out/logger.HYT 2>/dev/null; true"
  echo "  peak RSS: $(peak_rss "$BIN/hytrace-cli" import-logger "$DATA/$f.csv" --into examples/BH1-00.HYT -o "$DATA/out/logger.HYT")"
done
echo

echo "== 6. Logger import: accuracy with the default options (LOGGER_SEEDS=${LOGGER_SEEDS:-20} seeds a case)"
"$BENCH/bench_logger_accuracy" "${LOGGER_SEEDS:-20}"
echo "  the same with --average 0 (the plain interpolation):"
"$BENCH/bench_logger_accuracy" "${LOGGER_SEEDS:-20}" --plain
