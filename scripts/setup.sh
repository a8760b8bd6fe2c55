# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Sourced by scripts/run, scripts/test and the other scripts: installs the Debian packages they
# need and builds in $BUILD_DIR (default: build/).
set -euo pipefail

# Found without starting a process: a launch of the program should cost little more than the
# program itself.
_here="${BASH_SOURCE[0]%/*}"
[ "$_here" = "${BASH_SOURCE[0]}" ] && _here=.
[[ "$_here" == /* ]] || _here="$PWD/$_here"
ROOT="${_here%/scripts}"
[ "$ROOT" = "$_here" ] && ROOT="$_here/.."
# Made absolute here, so that a script that runs the program from another folder still finds it.
BUILD_DIR="$(realpath -m "${BUILD_DIR:-$ROOT/build}")"
# Warnings as errors: ON in every stage of .ci/run, wherever it runs; OFF by default for a
# build while working.
ZABUKI_WERROR="${ZABUKI_WERROR:-OFF}"

# git blame looks through the commits that only reformat the tree (.git-blame-ignore-revs).
if [ -e "$ROOT/.git" ] && command -v git >/dev/null 2>&1 &&
  [ -z "$(git -C "$ROOT" config --get blame.ignoreRevsFile 2>/dev/null)" ]; then
  git -C "$ROOT" config blame.ignoreRevsFile .git-blame-ignore-revs 2>/dev/null || true
fi

# What building and running the programs needs.
RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config python3
  qt6-base-dev libgl-dev libcups2-dev librsvg2-bin
  fonts-ipafont-gothic fonts-ipafont-mincho
  qt6-translations-l10n xdg-utils
)
# What the tests, the benchmarks and the other scripts need on top.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth netpbm poppler-utils
  openbox x11-utils xdotool dbus dbus-x11 ibus ibus-anthy
  cups cups-client cups-bsd cups-ipp-utils printer-driver-cups-pdf cups-filters ghostscript
  clang libclang-rt-14-dev clang-format
  qt6-gtk-platformtheme gnome-themes-extra at-spi2-core python3-pyatspi weston qt6-wayland
  # the screen reader the desktop tests listen to, speaking Japanese
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales
  desktop-file-utils appstream shared-mime-info libfile-mimeinfo-perl libglib2.0-bin dpkg-dev
  # writes the CSV files a spreadsheet makes, for tests/cli
  libreoffice-calc-nogui
)
# What scripts/ci-install checks the package and the source with.
PACKAGE_CHECK_PACKAGES=(
  dpkg-dev desktop-file-utils appstream shared-mime-info libfile-mimeinfo-perl libglib2.0-bin
  lintian devscripts reuse
)
# The Windows cross-build and its tests under Wine on an Xvfb (scripts/ci-windows).
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine locales googletest librsvg2-bin xvfb
)
# Qt for Windows built from Debian's own source (scripts/build-qt-windows): Debian's host tools
# of the same version, and dpkg-source to unpack the source package with its patches.
QT_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix cmake ninja-build perl qt6-base-dev qt6-base-dev-tools dpkg-dev
  xz-utils qt6-translations-l10n
)
# The Windows installer and the portable zip (scripts/package-windows), with Qt's Japanese texts.
WINDOWS_PACKAGE_PACKAGES=(nsis zip unzip qt6-translations-l10n)
# Windows programs on a private X11 desktop under Wine, looked at and driven from outside.
WINDOWS_DESKTOP_PACKAGES=(
  xvfb xauth openbox dbus x11-utils x11-apps xdotool netpbm
  cups cups-client cups-filters ghostscript
)

# ensure_packages PKG...: installs those of PKG that are missing, showing apt's progress. Once
# a list has been found complete, the check is skipped until dpkg's database changes.
ensure_packages() {
  local stamp="$BUILD_DIR/.packages-installed" line
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
    while IFS= read -r line; do
      [ "$line" = "$*" ] && return 0
    done <"$stamp"
  fi
  local missing=()
  local p
  for p in $(dpkg-query -W -f='${Status} ${Package}\n' "$@" 2>/dev/null |
               awk '$3 == "installed" { print $4 }' | sort -u | comm -13 - <(printf '%s\n' "$@" | sort -u)); do
    missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    install_packages "${missing[@]}"
  fi
  mkdir -p "$BUILD_DIR"
  # The lists found complete since dpkg's database last changed, one a line.
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
    echo "$*" >>"$stamp"
  else
    echo "$*" >"$stamp"
  fi
}

install_packages() {
  echo "Installing the Debian packages: $*" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
      sudo=(sudo)
    else
      echo "These Debian packages are missing and cannot be installed without root:" >&2
      echo "  $*" >&2
      echo "Install them with: sudo apt-get install $*" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Several scripts may install at once: apt waits for the lock instead of failing.
  local apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 -y -q)
  if ! "${apt[@]}" install "$@" >&2; then
    echo "Updating the package lists, then trying again." >&2
    "${apt[@]}" update >&2
    "${apt[@]}" install "$@" >&2 || {
      echo "apt-get could not install: $*" >&2
      exit 1
    }
  fi
}

# ZABUKI_JOBS bounds the build's jobs (default: one a core), for a machine shared by several
# builds at once.
configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j "${ZABUKI_JOBS:-$(nproc)}"
}

# build_programs: only zabuki and zabuki-cli (and the help document). A new build folder is
# configured without tests and benchmarks and built with Ninja's progress; an existing one is
# left as it is (Ninja configures it again by itself when a CMakeLists.txt has changed), and
# is quiet when nothing was to do.
build_programs() {
  local targets=(zabuki-cli)
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DZABUKI_TESTS=OFF -DZABUKI_BENCH=OFF >/dev/null
    [ -d "$BUILD_DIR/app" ] && targets+=(zabuki)  # there is no window with -DZABUKI_GUI=OFF
    ninja -C "$BUILD_DIR" "${targets[@]}"
    return
  fi
  [ -d "$BUILD_DIR/app" ] && targets+=(zabuki)
  local out
  if ! out="$(ninja -C "$BUILD_DIR" --quiet "${targets[@]}" 2>&1)"; then
    printf '%s\n' "$out" >&2
    return 1
  fi
  [ "$out" = "ninja: no work to do." ] || printf '%s\n' "$out"
}
