#!/usr/bin/env bash
# Installs the Debian packages Vantorel needs (when missing), then configures and builds.
# Usage: scripts/setup.sh [extra cmake arguments...]
# Environment: BUILD_DIR (default: build), BUILD_TYPE (default: RelWithDebInfo);
# VANTOREL_SETUP_PACKAGES_ONLY=1 stops after the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # Ninja schedules the libraries' and tests' compiles better than make; lld links faster.
  build-essential cmake ninja-build lld pkg-config
  liblua5.1-0-dev libtinyxml-dev librapidxml-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libminizip-dev
  libogg-dev libvorbis-dev libtheora-dev libopenal-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
  locales
  # The guard-page pass over the fuzz seeds (scripts/guard_page_seeds.sh).
  electric-fence
  # Only the fuzz build (VANTOREL_FUZZ, scripts/fuzz.sh) compiles with these.
  clang-14 libclang-rt-14-dev
)

# One query for all of them: the run command goes through here every time.
# dpkg-query fails when a name is unknown to it; that package is simply missing.
installed=" $({ dpkg-query -W -f='${Package}=${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
              sed -n 's/=install ok installed$//p' | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

need_locale=0
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || need_locale=1

if (( ${#missing[@]} )) || (( need_locale )); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing: ${missing[*]:-}${need_locale:+ (and the de_DE.UTF-8 locale)}" >&2
    echo "Run as root:  apt-get update && apt-get install -y ${missing[*]:-locales}" >&2
    echo "and for the locale:  sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen && locale-gen" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if (( ${#missing[@]} )); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  fi
  if (( need_locale )); then
    if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    locale-gen >/dev/null
  fi
fi

# scripts/run.sh checks the packages here and builds only the game itself.
[[ ${VANTOREL_SETUP_PACKAGES_ONLY:-0} == 1 ]] && exit 0

build_dir=${BUILD_DIR:-build}
# A build folder keeps the generator it was made with.
generator=()
[[ -f "$build_dir/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build_dir" -j"$(nproc)"
