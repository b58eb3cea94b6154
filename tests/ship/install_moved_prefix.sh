# cmake --install into a temporary prefix, move the prefix, and play from
# there: the binary must find the scenes installed beside it, not those of
# the source tree it was built from.
#   install_moved_prefix.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
mv "$work/first" "$work/moved"
prefix=$work/moved
for f in "${SHIPPED_FILES[@]}"; do expect_file "$prefix/$f"; done
# Every scene file of the source tree is installed.
(cd "$source/scenes" && find . -name '*.json') | while read -r f; do expect_file "$prefix/share/fireline/scenes/$f"; done

expect_png "$prefix/share/icons/hicolor/128x128/apps/fireline.png" 128 128
desktop-file-validate "$prefix/share/applications/fireline.desktop" || fail "the desktop entry does not validate"
grep -q '^Exec=fireline --window$' "$prefix/share/applications/fireline.desktop" || fail "the desktop entry does not open the window"
# The manual page is the help text: every option of --help is in it.
"$prefix/bin/fireline" --help | grep -o -- '--[a-z][a-z-]*' | sort -u >"$work/options"
[ -s "$work/options" ] || fail "fireline --help lists no option"
while read -r option; do
  grep -q -- "${option//-/\\\\-}" "$prefix/share/man/man6/fireline.6" || fail "the manual page lacks $option"
done <"$work/options"

expect_autoplay_win "$prefix/bin/fireline" "$work/play.log"

# A broken installed build list must break the run: proof that the moved
# copy's scenes were the ones played.
echo '{"scenes": [{"name": "NoSuchScene", "file": "NoSuchScene.json"}]}' >"$prefix/share/fireline/scenes/build.json"
code=0
"$prefix/bin/fireline" --headless --frames 1 --data-dir "$work/data2" >"$work/broken.log" 2>&1 || code=$?
[ "$code" -eq 3 ] || { cat "$work/broken.log" >&2; fail "a broken installed build list gave exit $code, not 3"; }
# --scene-dir still overrides the installed data.
"$prefix/bin/fireline" --headless --frames 1 --scene-dir "$source/scenes" --data-dir "$work/data3" >"$work/override.log" 2>&1 \
  || { cat "$work/override.log" >&2; fail "--scene-dir did not override the installed scenes"; }
echo "installed, moved and played from $prefix"
