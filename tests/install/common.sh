# What the install and package checks share: a scratch folder removed at exit, the count of
# failed checks, the list of files an install holds, and the verdict. Sourced, not run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# installed_files.txt without its comments, sorted.
expected_files() { grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/installed_files.txt" | sort; }

# finish WHAT: prints the verdict and exits with it.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures $1 check(s) failed"
    exit 1
  fi
  echo "$1 checks pass"
  exit 0
}
