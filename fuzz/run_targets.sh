#!/usr/bin/env bash
# Runs every fuzz target of a build for a while on its seed corpus and fails
# when one of them finds a crash, a leak, a hang or an error of the address
# sanitizer. The seeds are only read: what the fuzzer finds new goes into a
# scratch corpus, and whatever makes a target fail is kept as
# <build>/fuzz/findings/<target>-crash-..., to reproduce with
#   <build>/fuzz/<target> <that file>
# Usage: run_targets.sh BUILD_DIR SECONDS_EACH
set -euo pipefail
build=$1
seconds=$2
source=$(cd "$(dirname "$0")" && pwd)
findings=$build/fuzz/findings
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

targets=("$build"/fuzz/*_fuzz)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
failed=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    corpora=("$scratch/$name")
    seeds=$source/corpus/${name%_fuzz}
    [ -d "$seeds" ] && corpora+=("$seeds")
    mkdir -p "$scratch/$name"
    log=$scratch/$name.log
    # A unit that runs for 10 s counts as a hang.
    if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "${corpora[@]}" >"$log" 2>&1; then
        runs=$(awk '/^stat::number_of_executed_units:/ {print $2}' "$log")
        echo "$name: ${runs:-?} runs in $seconds s, nothing found"
    else
        echo "FAIL $name:" >&2
        grep -E '^(==[0-9]+==|SUMMARY|artifact_prefix|Test unit written|ALARM|INFO: Seed)' "$log" | head -n 20 >&2
        failed=1
    fi
done
exit $failed
