#!/usr/bin/env bash
# Measures how many inputs a second each fuzz target runs on its seeds: each
# target alone on one pinned core, libFuzzer fuzzing a copy of its seeds for a
# few seconds, the rate read from its final stats. Prints "target inputs/s".
# Usage: scripts/fuzz_rates.sh [FUZZ_BUILD_DIR]
#   FUZZ_BUILD_DIR  a fuzz build (default: build-fuzz), all targets built
#                   (scripts/fuzz.sh builds one; cmake --build DIR builds all)
# Environment: TARGETS (names, default: every built target), SECONDS_EACH (time
# per target, default 5), CORES (cores to pin to, one target on each at a time,
# default "0"), SEEDS (one folder per target, default: tests/fuzz/seeds).
# On a shared machine, pick cores nothing else is pinned to and compare rates
# of one run only.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${1:-build-fuzz}
[[ $build_dir = /* ]] || build_dir=$root/$build_dir
runners=$build_dir/tests/fuzz
seeds=${SEEDS:-$root/tests/fuzz/seeds}
[[ $seeds = /* ]] || seeds=$root/$seeds
seconds=${SECONDS_EACH:-5}
read -r -a cores <<<"${CORES:-0}"
(( ${#cores[@]} )) || { echo "fuzz-rates: CORES names no core" >&2; exit 2; }
command -v taskset >/dev/null || { echo "fuzz-rates: taskset is missing (util-linux)" >&2; exit 1; }

targets=()
if [[ -n ${TARGETS:-} ]]; then
  read -r -a targets <<<"$TARGETS"
else
  for runner in "$runners"/fuzz_*; do
    [[ -x $runner && -f $runner ]] && targets+=("${runner##*/fuzz_}")
  done
fi
(( ${#targets[@]} )) || { echo "fuzz-rates: no fuzz targets in $runners" >&2; exit 1; }

# The drivers open hidden windows and may reach the sound system.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target on one core; the rate is libFuzzer's average over the whole run,
# the seeds' first pass included.
measure() {
  local name=$1 core=$2 runner=$runners/fuzz_$1 corpus=$work/$1
  if [[ ! -x $runner ]]; then
    echo "$name missing"
    return
  fi
  mkdir -p "$corpus"
  [[ -d $seeds/$name ]] && cp -r "$seeds/$name/." "$corpus/"
  local rate
  rate=$(cd "$work" && taskset -c "$core" "$runner" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
           -print_final_stats=1 -artifact_prefix="$work/$name-" "$corpus" 2>&1 |
         sed -n 's/^stat::average_exec_per_sec: *\([0-9]*\).*/\1/p' | tail -n 1)
  rm -rf "$corpus"
  echo "$name ${rate:-failed}"
}

# As many targets at once as there are cores, each on its own.
running=0
for name in "${targets[@]}"; do
  measure "$name" "${cores[running]}" &
  running=$((running + 1))
  if (( running == ${#cores[@]} )); then
    wait
    running=0
  fi
done
wait
