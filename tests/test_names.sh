# Every test ctest knows has a name a person can read and rerun: a case of a
# parameterised test is named from its table, not by its index (".../3",
# which moves when a row is added) nor by its bytes ("GetParam() = ...").
#   test_names.sh BUILD_DIR
set -euo pipefail
names=$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAIL: ctest lists no test in $1" >&2; exit 1; }
bad=$(grep -E '/[0-9]+(\.|$)|GetParam|[^[:print:]]' <<<"$names" || true)
if [ -n "$bad" ]; then
  echo "FAIL: tests named by index or bytes (give INSTANTIATE_TEST_SUITE_P a name from the case table):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "$(wc -l <<<"$names") test names, each from its case table"
