#!/usr/bin/env bash
# Runs every seed runner of tests/fuzz over its inputs with Electric Fence's
# guard-page allocator preloaded: each allocation ends at an unreadable page, so
# a read past a buffer shows also inside Debian's libraries, which carry no
# sanitizer instrumentation. For a normal build only (not with AddressSanitizer).
# Usage: scripts/guard_page_seeds.sh [BUILD_DIR] [INPUT_DIR]
#   BUILD_DIR  a normal build (default: build)
#   INPUT_DIR  one folder per target, named as the target (default: tests/fuzz/seeds);
#              a fuzz corpus such as build-fuzz/corpus replays the same way.
# Environment: TARGETS (names to run, default: every folder of INPUT_DIR that has a
# runner), JOBS (runners at once, default: 4). Electric Fence's own settings pass
# through: EF_ALIGNMENT=1 also shows reads of 1 to 3 bytes past a buffer whose
# size is no multiple of 4.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${1:-build}
inputs=${2:-tests/fuzz/seeds}
[[ $build_dir = /* ]] || build_dir=$root/$build_dir
[[ $inputs = /* ]] || inputs=$root/$inputs
runners=$build_dir/tests/fuzz

efence=
for candidate in /usr/lib/libefence.so.0 /usr/lib/x86_64-linux-gnu/libefence.so.0; do
  [[ -e $candidate ]] && { efence=$candidate; break; }
done
if [[ -z $efence ]]; then
  echo "guard-page: libefence.so.0 is missing: scripts/setup.sh lists it (electric-fence)" >&2
  exit 1
fi
# Electric Fence has no aligned_alloc: libc's would hand its free a block it did
# not make (OpenAL allocates so). The normal build's small preload maps it to
# Electric Fence's memalign and goes in front of it.
aligned=$build_dir/tests/fuzz/libguard_page_aligned_alloc.so
if [[ ! -e $aligned ]]; then
  echo "guard-page: $aligned is missing: build the target guard_page_aligned_alloc" >&2
  exit 1
fi
preload=$aligned:$efence
if [[ ! -d $inputs ]]; then
  echo "guard-page: no input folder $inputs" >&2
  exit 1
fi

targets=()
if [[ -n ${TARGETS:-} ]]; then
  read -r -a targets <<<"$TARGETS"
else
  for folder in "$inputs"/*/; do
    name=$(basename "$folder")
    [[ -x $runners/fuzz_$name ]] && targets+=("$name")
  done
fi
(( ${#targets[@]} )) || { echo "guard-page: no seed runners in $runners" >&2; exit 1; }

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One runner over one target's folder; when it fails, each input again on its own
# so that the report names the ones that fail.
run_target() {
  local name=$1 runner=$runners/fuzz_$1 folder=$inputs/$1 log=$logs/$1
  if [[ ! -x $runner ]]; then
    echo "guard-page: no runner $runner" >"$log.failed"
    return
  fi
  if [[ -z $(find "$folder" -maxdepth 1 -type f -print -quit 2>/dev/null) ]]; then
    echo "guard-page: no inputs in $folder" >"$log.failed"
    return
  fi
  if LD_PRELOAD=$preload EF_ALLOW_MALLOC_0=1 "$runner" "$folder" >"$log" 2>&1; then
    return
  fi
  local input
  for input in "$folder"/*; do
    [[ -f $input ]] || continue
    LD_PRELOAD=$preload EF_ALLOW_MALLOC_0=1 "$runner" "$input" >"$log.one" 2>&1
    local status=$?
    if (( status != 0 )); then
      local how="exit $status"
      (( status > 128 )) && how="signal $(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
      # Each allocation takes mappings of its own; an input with tens of
      # thousands alive at once exhausts vm.max_map_count, which is no finding.
      grep -q '^ElectricFence Exiting: mprotect() failed' "$log.one" &&
        how="$how: Electric Fence ran out of memory mappings, too many blocks alive at once"
      echo "guard-page: fuzz_$name failed ($how) on $input" >>"$log.failed"
      grep -v '^  Electric Fence\|^$' "$log.one" | tail -n 5 | sed 's/^/    /' >>"$log.failed"
    fi
  done
  if [[ ! -s $log.failed ]]; then
    echo "guard-page: fuzz_$name failed on $folder as a whole, on no input alone" >"$log.failed"
    tail -n 5 "$log" | sed 's/^/    /' >>"$log.failed"
  fi
}
export -f run_target
export runners inputs logs preload

start=$SECONDS
printf '%s\n' "${targets[@]}" | xargs -P "${JOBS:-4}" -I{} bash -c 'run_target "$@"' _ {}
failed=0
for name in "${targets[@]}"; do
  if [[ -s $logs/$name.failed ]]; then
    cat "$logs/$name.failed"
    failed=$((failed + 1))
  fi
done
count=$(find "${targets[@]/#/$inputs/}" -maxdepth 1 -type f 2>/dev/null | wc -l)
echo "guard-page: ${#targets[@]} runners over $count inputs in $((SECONDS - start)) s"
echo "guard-page: $(( ${#targets[@]} - failed )) passed, $failed failed"
(( failed == 0 ))
