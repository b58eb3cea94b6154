# Helpers of the ship tests (sourced).
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_file() {
  [ -f "$1" ] || fail "missing $1"
}

# A PNG of the given width and height (its IHDR chunk says so).
expect_png() {
  local file=$1 width=$2 height=$3
  expect_file "$file"
  [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$file is not a PNG"
  local size
  size=$(od -An -tu1 -j16 -N8 "$file" | tr -s ' ' | sed 's/^ //')
  [ "$size" = "0 0 0 $width 0 0 0 $height" ] || fail "$file is not ${width}x${height} (IHDR: $size)"
}

# The game at $1 wins level 1 headless, in a fresh data folder; its lines
# are kept in $2.
expect_autoplay_win() {
  local bin=$1 log=$2
  local data
  data=$(mktemp -d)
  local code=0
  "$bin" --headless --autoplay 1 --data-dir "$data" >"$log" 2>&1 || code=$?
  rm -rf "$data"
  [ "$code" -eq 0 ] || { cat "$log" >&2; fail "$bin --headless --autoplay 1 exited $code"; }
  grep -q "autopilot: won levels 1 to 1" "$log" || { cat "$log" >&2; fail "$bin did not report a win"; }
}

# Files every install holds, relative to its prefix (or a package's root).
SHIPPED_FILES=(
  bin/fireline
  share/fireline/scenes/build.json
  share/applications/fireline.desktop
  share/icons/hicolor/128x128/apps/fireline.png
  share/man/man6/fireline.6
  share/doc/fireline/LICENSE
)
