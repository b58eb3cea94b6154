# The browser build's toolchain and libraries. Sourced by scripts/web and
# scripts/test, after scripts/deps.sh. Emscripten and Chromium come from Debian; SDL2, SDL2_ttf,
# freetype, libjpeg-turbo and SQLite are built for WebAssembly from Debian's
# own source packages (the same versions as the native build), fetched with a
# private apt configuration so the system's sources are left as they are.
#
# Everything lands in build/web-deps/<versions>/prefix. A finished prefix is
# also kept in FIRELINE_WEB_CACHE (default ~/.cache/fireline-web), keyed on
# the same versions, so one machine builds it once for all its clones.

FIRELINE_WEB_PACKAGES=(emscripten tcl dpkg-dev xz-utils nodejs npm)
FIRELINE_WEB_TEST_PACKAGES=(chromium fonts-dejavu-core)
# Source package names, in build order.
FIRELINE_WEB_SOURCES=(libsdl2 freetype libsdl2-ttf libjpeg-turbo sqlite3)

fl_web_install_packages() {
  local wanted=() p
  for p in "$@"; do
    # Node and npm may come from another source than Debian (nodesource).
    [ "$p" = npm ] && command -v npm >/dev/null && continue
    [ "$p" = nodejs ] && command -v node >/dev/null && continue
    wanted+=("$p")
  done
  fl_install_packages "${wanted[@]}"
}

# The deb-src twin of every Debian source the system uses (one-line and
# deb822 formats).
fl_web_src_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS="";FS="\n"} {
      uris=""; suites=""; comps=""; types=""; key=""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^Types:/) types=$i
        else if ($i ~ /^URIs:/) { uris=$i; sub(/^URIs:[ \t]*/, "", uris) }
        else if ($i ~ /^Suites:/) { suites=$i; sub(/^Suites:[ \t]*/, "", suites) }
        else if ($i ~ /^Components:/) { comps=$i; sub(/^Components:[ \t]*/, "", comps) }
        else if ($i ~ /^Signed-By:/) { key=$i; sub(/^Signed-By:[ \t]*/, "", key) }
      }
      if (types !~ /deb/ || uris == "") next
      n = split(suites, s, " ")
      for (j = 1; j <= n; j++) {
        opt = key != "" ? "[signed-by=" key "] " : ""
        print "deb-src " opt uris " " s[j] " " comps
      }
    }' "$f"
  done
}

# apt-get with the private configuration under $1.
fl_web_apt() {
  local dir=$1
  shift
  apt-get -q -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User=root "$@"
}

# The source versions the build is made of, one "name=version" per line.
fl_web_versions() {
  local dir=$1 p
  for p in "${FIRELINE_WEB_SOURCES[@]}"; do
    echo "$p=$(fl_web_apt "$dir" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
  echo "emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
}

fl_web_fetch_sources() {
  local apt=$1 src=$2 p
  mkdir -p "$src"
  for p in "${FIRELINE_WEB_SOURCES[@]}"; do
    compgen -G "$src/$p-*/" >/dev/null && continue
    (cd "$src" && fl_web_apt "$apt" source --download-only "$p" >&2 && dpkg-source -x --no-check ./"${p}"_*.dsc >&2) ||
      { echo "error: the Debian source of $p could not be fetched" >&2; return 1; }
  done
}

# One project compiles all five (cmake/web-libs): no configure checks, which
# with emscripten cost more than the compiling. SQLite's amalgamation is
# made first, with the host's compiler and tcl.
fl_web_build_libs() {
  local src=$1 prefix=$2 d
  d=$(echo "$src"/sqlite3-3*/)
  (cd "$d" && { [ -f sqlite3.c ] || { ./configure >&2 && make sqlite3.c >&2; }; }) || return 1
  local b="$src/../build-libs"
  emcmake cmake -S cmake/web-libs -B "$b" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL2_SOURCE="$(echo "$src"/libsdl2-2*/)" -DFREETYPE_SOURCE="$(echo "$src"/freetype-2*/)" \
    -DSDL2_TTF_SOURCE="$(echo "$src"/libsdl2-ttf-2*/)" -DJPEG_SOURCE="$(echo "$src"/libjpeg-turbo-2*/)" \
    -DSQLITE_SOURCE="$d" >&2 &&
    cmake --build "$b" -j "${FIRELINE_WEB_JOBS:-8}" >&2 && cmake --install "$b" >&2
}

# Prints the prefix holding the built libraries, building them if needed.
fl_web_deps() {
  local root=$1 apt="$1/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  fl_web_src_lines >"$apt/sources.list"
  if [ ! -s "$apt/sources.list" ]; then
    echo "error: no Debian source found in /etc/apt to take deb-src lines from" >&2
    return 1
  fi
  [ -n "$(ls -A "$apt/lists" 2>/dev/null | grep -v partial)" ] || fl_web_apt "$apt" update >&2 ||
    { echo "error: apt-get update for the Debian sources failed" >&2; return 1; }
  local key
  key=$({ fl_web_versions "$apt"; cat cmake/web-libs/CMakeLists.txt; } | sha256sum | cut -c1-16)
  local here="$root/$key" cache="${FIRELINE_WEB_CACHE:-$HOME/.cache/fireline-web}/$key"
  if [ -f "$here/prefix/.done" ]; then echo "$here/prefix"; return 0; fi
  if [ -f "$cache/prefix/.done" ]; then
    mkdir -p "$here" && rm -rf "$here/prefix" && cp -a "$cache/prefix" "$here/prefix" && { echo "$here/prefix"; return 0; }
  fi
  echo "building the browser's libraries from Debian sources (a few minutes, once)" >&2
  fl_web_fetch_sources "$apt" "$here/src" || return 1
  rm -rf "$here/prefix"
  fl_web_build_libs "$here/src" "$here/prefix" || { echo "error: building the browser's libraries failed" >&2; return 1; }
  fl_web_versions "$apt" >"$here/prefix/versions.txt"
  touch "$here/prefix/.done"
  if mkdir -p "$cache" 2>/dev/null; then
    rm -rf "$cache/prefix.tmp" && cp -a "$here/prefix" "$cache/prefix.tmp" && rm -rf "$cache/prefix" &&
      mv "$cache/prefix.tmp" "$cache/prefix" || true
  fi
  echo "$here/prefix"
}

# Builds the game for the browser into build/web/page.
fl_web_build() {
  fl_web_install_packages "${FIRELINE_WEB_PACKAGES[@]}" || return 1
  export NODE_PATH=/usr/share/nodejs  # emscripten's optimizer looks for its modules there
  local prefix
  prefix=$(fl_web_deps "$PWD/build/web-deps") || return 1
  FIRELINE_WEB_PREFIX="$prefix" cmake --preset web >/dev/null || return 1
  cmake --build --preset web -j "${FIRELINE_WEB_JOBS:-8}"
}
