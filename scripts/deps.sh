# Debian packages the build, the tests and the window need. Sourced by the
# scripts; installs only what is missing, and runs apt-get update only then.
FIRELINE_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang lld
  libsqlite3-dev sqlite3 libcurl4-openssl-dev nlohmann-json3-dev libsimdjson-dev libstb-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fonts-dejavu-core xvfb xauth
  help2man desktop-file-utils python3
)

fl_install_deps() { fl_install_packages "${FIRELINE_PACKAGES[@]}"; }

# Installs those of the named Debian packages that are missing.
fl_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; } >&2; then
    echo "error: could not install the packages: ${missing[*]}" >&2
    return 1
  fi
}
