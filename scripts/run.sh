#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game on the sample
# installation. Arguments go to the game (for example --mode=book). With
# SDL_VIDEODRIVER=offscreen it runs without a display; Ctrl+C or SIGTERM ends
# it as closing the window does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir=${BUILD_DIR:-build}
"$root/scripts/setup.sh" >&2
case "$build_dir" in
  /*) binary="$build_dir/game/vantorel/vantorel" ;;
  *) binary="$root/$build_dir/game/vantorel/vantorel" ;;
esac
cd "$root/data/sample/Base"
exec "$binary" "$@"
