# cpack -G DEB on this build tree, then a look inside the package as dpkg
# sees it: its fields, the libraries it declares, its files, and the game
# unpacked from it winning level 1.
#   deb_package.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/out/fireline_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single fireline_*.deb: ${debs[*]}"
deb=${debs[0]}

dpkg-deb --info "$deb" >"$work/info"
field() { sed -n "s/^ $1: //p" "$work/info"; }
[ "$(field Package)" = fireline ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
# A package named in Depends (names only: versions and alternatives aside).
depends_on() { tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$1"; }
# Each library the binary links directly comes from a package the .deb
# depends on.
dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin/fireline
ldd "$bin" >"$work/ldd"
objdump -p "$bin" | awk '$1 == "NEEDED" {print $2}' >"$work/needed"
[ -s "$work/needed" ] || fail "$bin needs no library"
while read -r soname; do
  lib=$(awk -v n="$soname" '$1 == n && $2 == "=>" {print $3}' "$work/ldd")
  [ -n "$lib" ] || fail "$soname is not found for $bin"
  package=$(dpkg -S "$(realpath "$lib")" 2>/dev/null | head -1 | cut -d: -f1) || true
  [ -n "$package" ] || package=$(dpkg -S "$lib" 2>/dev/null | head -1 | cut -d: -f1) || true
  [ -n "$package" ] || fail "no Debian package holds $lib"
  depends_on "$package" || fail "Depends lacks $package (for $lib): $depends"
done <"$work/needed"
depends_on fonts-dejavu-core || fail "Depends lacks the font: $depends"

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$work/contents"
for f in "${SHIPPED_FILES[@]}"; do
  grep -qx "./usr/$f" "$work/contents" || fail "the package lacks /usr/$f"
done

expect_autoplay_win "$bin" "$work/play.log"
echo "$(basename "$deb"): $(wc -l <"$work/contents") entries, Depends: $depends"
