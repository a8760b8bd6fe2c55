# Sourced by scripts/run and scripts/test: installs the Debian packages the build and the tests
# need, then configures and builds in $BUILD_DIR (default: build/).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth netpbm poppler-utils python3
  openbox x11-utils xdotool dbus dbus-x11 ibus ibus-anthy
  cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev
  clang libclang-rt-14-dev
  qt6-translations-l10n qt6-gtk-platformtheme gnome-themes-extra
)
# The Windows cross-build and its tests under Wine (scripts/ci-windows).
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine locales googletest
)

# ensure_packages [PACKAGE...]: the given packages, or PACKAGES.
ensure_packages() {
  local wanted=("$@")
  [ $# -eq 0 ] && wanted=("${PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
      sudo=(sudo)
    else
      echo "These Debian packages are missing and cannot be installed without root:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them with: sudo apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y -q "${missing[@]}" >/dev/null 2>&1; then
    "${sudo[@]}" apt-get update -q >/dev/null
    "${sudo[@]}" apt-get install -y -q "${missing[@]}" >/dev/null || {
      echo "apt-get could not install: ${missing[*]}" >&2
      exit 1
    }
  fi
}

configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}
