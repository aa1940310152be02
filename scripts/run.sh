#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and runs the
# game on the sample installation. Arguments go to the game (for example
# --mode=achiev). With SDL_VIDEODRIVER=offscreen it runs without a display;
# Ctrl+C or SIGTERM ends it as closing the window does.
#
# Only the game is built (the tests and benchmarks are scripts/test.sh's), and
# the build folder is configured only when it is not configured yet.
# Environment: BUILD_DIR (default: build), BUILD_TYPE (default: RelWithDebInfo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir=${BUILD_DIR:-build}
case "$build_dir" in
  /*) ;;
  *) build_dir="$root/$build_dir" ;;
esac

VANTOREL_SETUP_PACKAGES_ONLY=1 "$root/scripts/setup.sh" >&2
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >&2
fi

# Even with nothing to do, the build walks the whole chain of libraries, so
# it is skipped while nothing it reads has changed since this script's last
# build: no source, header, CMake file or folder (an added or removed file
# changes its folder), not the sample's text table, the build folder's
# configuration or the installed packages.
binary="$build_dir/game/vantorel/vantorel"
stamp="$build_dir/run-built.stamp"
up_to_date() {
  [[ -x "$binary" && -f "$stamp" ]] || return 1
  [[ -z "$(find "$root/src" "$root/game" "$root/tools" "$root/cmake" "$root/CMakeLists.txt" \
                "$root/data/sample/Base/Texts.xml" "$build_dir/CMakeCache.txt" /var/lib/dpkg/status \
                -newer "$stamp" -print -quit 2>/dev/null)" ]]
}
if ! up_to_date; then
  touch "$stamp.new"
  cmake --build "$build_dir" --target vantorel sample_data -j"$(nproc)" >&2
  # Dated from before the build: a file changed during it makes the next run build again.
  mv "$stamp.new" "$stamp"
fi

cd "$root/data/sample/Base"
exec "$binary" "$@"
