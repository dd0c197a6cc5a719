# What the install and package checks share: a scratch folder removed at exit, the count of
# failed checks, the list of files an install holds, and the verdict. Sourced, not run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# identity KEY: the value of KEY in packaging/identity.
identity() { sed -n "s/^$1=//p" "$source_dir/packaging/identity"; }

# installed_files.txt without its comments, with the AppStream id filled in, sorted.
expected_files() {
  grep -v '^#' "$source_dir/tests/install/installed_files.txt" |
    sed "s/@APPSTREAM_ID@/$(identity appstream_id)/" | sort
}

# finish WHAT: prints the verdict and exits with it.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures $1 check(s) failed"
    exit 1
  fi
  echo "$1 checks pass"
  exit 0
}
