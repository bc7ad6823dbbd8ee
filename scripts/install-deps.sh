#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Run as root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  # fuzzing: clang 16 compiles libstdc++ 12's <expected> (see CMakePresets.json)
  clang-16 libclang-rt-16-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # core: Java entry and its test
  openjdk-17-jdk-headless
  # rendering
  libreoffice-core poppler-utils mupdf-tools
  libcurl4-openssl-dev libssl-dev libarchive-dev
  libspng-dev libpng-dev
  # raster export
  libdeflate-dev zlib1g-dev qpdf
  # desktop shell
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev
  xvfb xauth webkit2gtk-driver fonts-noto-cjk
  cups cups-client printer-driver-cups-pdf
  # test tooling; the test documents are written with a font from fonts-dejavu-core,
  # cut down with HarfBuzz, and encrypted with qpdf
  python3 openssl fonts-dejavu-core libharfbuzz-dev
  # the real file dialogs, in a window test and the stress run by hand: a window manager and key presses
  openbox xdotool
  # input weeks after a hold: the display's clock moved on by libfaketime
  libfaketime
  # the dialogs' words: a locale made by the test, and the accessibility tree read over a session bus
  locales dbus-daemon at-spi2-core libatspi2.0-0
  # the window on a Wayland desktop: a headless compositor with XWayland
  weston xwayland
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The front end needs node and npm; a node build that bundles npm (as some
# distributions of it do) conflicts with Debian's npm package.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]}); run as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
