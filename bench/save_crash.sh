#!/usr/bin/env bash
# The crash test at length: a saver killed at random moments, 1,000 times by
# default, over saves of a project of WORDS words (default 100,000; the test
# suite runs 200 kills of a small project). Every kill must leave the
# previous or the new version, whole. Prints the figures.
#   bench/save_crash.sh [ROUNDS] [WORDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-1000}
words=${2:-100000}
tests=build/tests/wrenmoor_tests
[[ -x $tests ]] || { echo "build the tests first (scripts/build)" >&2; exit 1; }
started=$SECONDS
status=0
output=$(WRENMOOR_CRASH_ROUNDS=$rounds WRENMOOR_CRASH_WORDS=$words \
  "$tests" --gtest_filter='SaveCrash.*' --gtest_brief=1 2>&1) || status=$?
grep -E '^\[ *(figures|PASSED|FAILED)|Failure|round' <<<"$output" || true
echo "$((SECONDS - started)) s for $rounds kills of saves of a $words-word chapter"
exit $status
