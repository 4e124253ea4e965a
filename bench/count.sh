#!/bin/sh
# weaver-render --count on one processor and on every one: the wall-clock
# time of the same series, made by one thread (taskset -c 0) and by one per
# processor. Usage: bench/count.sh [WEAVER_RENDER] [COUNT] [SIZE]
set -eu
export SOURCE_DATE_EPOCH=1700000000  # the same bytes from both runs
tool=${1:-build-release/tools/weaver-render/weaver-render}
count=${2:-20}
size=${3:-1920x1080}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
seconds() { # runs the command, prints its wall-clock seconds
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in 1 2 3; do
    rm -rf "$out"/one "$out"/all
    one=$(seconds taskset -c 0 "$tool" --size "$size" --seed 1 --count "$count" --out "$out/one/")
    all=$(seconds "$tool" --size "$size" --seed 1 --count "$count" --out "$out/all/")
    diff -rq "$out/one" "$out/all" >/dev/null || { echo "the series differ" >&2; exit 1; }
    echo "round $round: one processor ${one} s, every processor ${all} s, ratio $(awk -v a="$one" -v b="$all" 'BEGIN { printf "%.2f", a / b }')"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
