#!/usr/bin/env bash
# The identity of packaging/identity where the Debian package carries its own copies:
# debian/control's Maintainer, and debian/copyright, which is the build's copyright as it stands.
#   identity_test.sh BUILD_DIR
set -u
build=$1
source "$(dirname "$0")/common.sh"

contact="$(identity name) <$(identity email)>"
grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[a-z]+>$' <<<"$contact" || fail "packaging/identity gives no name and address: '$contact'"
grep -Eq '^https://[^ ]+$' <<<"$(identity homepage)" || fail "packaging/identity's homepage is no https address"
grep -Eq '^[a-z][a-z0-9]*(\.[a-z0-9_]+){2,}$' <<<"$(identity appstream_id)" ||
  fail "packaging/identity's AppStream id is no reverse-DNS name"
grep -qxF "Upstream-Contact: $contact" "$build/packaging/copyright" ||
  fail "the build's copyright does not name $contact"

if [ ! -d "$source_dir/debian" ]; then
  echo "no debian/ here (an orig tarball): only the build's own copies are checked"
  finish identity
fi
maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
[ "$maintainer" = "$contact" ] || fail "debian/control's Maintainer is '$maintainer', not packaging/identity's '$contact'"
if ! diff -u "$build/packaging/copyright" "$source_dir/debian/copyright" >"$work/copyright.diff"; then
  fail "debian/copyright is not the copyright the build makes from packaging/copyright.in:"
  sed 's/^/    /' "$work/copyright.diff"
fi
finish identity
