#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 (libFuzzer, AddressSanitizer, UBSan) and
# runs one of them on its seeds for a while.
# Usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET is a file name of tests/fuzz without ".cpp" (number_text, tar_packs, ...).
# Environment: FUZZ_BUILD_DIR (default: build-fuzz), JOBS (build jobs, default: 8).
# New inputs go into $FUZZ_BUILD_DIR/corpus/TARGET; failing ones are written to
# $FUZZ_BUILD_DIR/findings/TARGET/ and belong in the regular tests once mended.
# AddressSanitizer sees only our own code: a read past a buffer inside one of
# Debian's libraries (TinyXML, libpng, libjpeg, zlib, minizip, Ogg, Vorbis, Lua...)
# shows only under a guard-page allocator. Replay a corpus that way with the
# normal build's seed runners:
#   TARGETS=TARGET scripts/guard_page_seeds.sh build $FUZZ_BUILD_DIR/corpus
set -euo pipefail
cd "$(dirname "$0")/.."

if (( $# < 2 )); then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  echo "A read past a buffer inside Debian's uninstrumented libraries shows only under a" >&2
  echo "guard-page allocator: replay the corpus with the normal build's seed runners," >&2
  echo "  TARGETS=TARGET scripts/guard_page_seeds.sh build ${FUZZ_BUILD_DIR:-build-fuzz}/corpus" >&2
  echo "(Electric Fence, LD_PRELOAD=libefence.so.0 EF_ALLOW_MALLOC_0=1)." >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [[ ! -f tests/fuzz/$target.cpp ]]; then
  echo "no fuzz target tests/fuzz/$target.cpp" >&2
  exit 2
fi
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is missing: scripts/setup.sh lists it (clang-14, libclang-rt-14-dev)" >&2
  exit 1
fi

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
# Configured every time, so that a target added since is known.
cmake -S . -B "$build_dir" -DVANTOREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVANTOREL_TESTS=OFF -DVANTOREL_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j"${JOBS:-8}" --target "fuzz_$target"

# Absolute paths: a target may change its working folder.
root=$(pwd)
[[ $build_dir = /* ]] || build_dir=$root/$build_dir
corpus=$build_dir/corpus/$target
findings=$build_dir/findings/$target
mkdir -p "$corpus" "$findings"
seeds=()
[[ -d tests/fuzz/seeds/$target ]] && seeds+=("$root/tests/fuzz/seeds/$target")

# The corpus folder comes first: libFuzzer adds its new inputs there, never to the seeds.
exec "$build_dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "${seeds[@]}"
