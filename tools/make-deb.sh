#!/usr/bin/env bash
# make deb: the Debian source package of the last commit and its binary packages, built as a
# build server builds them: dpkg-buildpackage -us -uc in a copy, as a user who is not root, with
# HOME unset and no network. Run as root, the build runs as the system user porssipeli-build
# (made here when missing). Then lintian over the .dsc, the .changes and the .debs, and the
# autopkgtest's replays with the packaged binary.
#   make-deb.sh OUT_DIR      (DEB_BUILD_OPTIONS=nocheck leaves the tests out)
# pipefail: a failing `git archive | gzip` fails the build rather than packing a cut tarball.
set -euo pipefail
out=$1
cd "$(git rev-parse --show-toplevel)"
[ -z "$(git status --porcelain)" ] || echo "make deb: packaging the last commit; uncommitted changes are left out"
version=$(git show HEAD:debian/changelog | dpkg-parsechangelog -l - -SVersion)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
mkdir -p "$out"
rm -f "$out"/porssipeli[_-]*

# The orig tarball: the commit's files without debian/, named and dated by the commit, so one
# commit always gives the same bytes.
orig=$out/porssipeli_$upstream.orig.tar.gz
git archive --format=tar --prefix="porssipeli-$upstream/" HEAD -- . ':(exclude)debian' | gzip -9n >"$orig"

work=$(mktemp -d /tmp/porssipeli-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/tmp"
cp "$orig" "$work/"
tar -xzf "$orig" -C "$work"
git archive --format=tar HEAD debian | tar -x -C "$work/porssipeli-$upstream"

# The builder: yourself, or, as root, an unprivileged system user.
as_builder=()
if [ "$(id -u)" -eq 0 ]; then
  id porssipeli-build >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      porssipeli-build
  chown -R porssipeli-build: "$work"
  as_builder=(setpriv --reuid=porssipeli-build --regid=porssipeli-build --init-groups --)
  no_network=(unshare --net --)
else
  no_network=(unshare --net --map-current-user --)
fi
"${no_network[@]}" true 2>/dev/null || {
  echo "make deb: cannot take the network away here (unshare --net refused); building with it"
  no_network=()
}
jobs=$(nproc 2>/dev/null || echo 1)
build_options="${DEB_BUILD_OPTIONS:-} parallel=$jobs"
(cd "$work/porssipeli-$upstream" &&
  "${no_network[@]}" "${as_builder[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    TMPDIR="$work/tmp" DEB_BUILD_OPTIONS="${build_options# }" dpkg-buildpackage -us -uc)

for f in "$work"/porssipeli[_-]*; do
  [ -f "$f" ] && [ "$(basename "$f")" != "$(basename "$orig")" ] && cp "$f" "$out/"
done
[ "$(id -u)" -ne 0 ] || chown -R --reference=. "$out"
echo "made in $out:"
ls -1 "$out" | sed 's/^/    /'

changes=$out/porssipeli_${version}_$arch.changes
deb=$out/porssipeli_${version}_$arch.deb
dsc=$out/porssipeli_$version.dsc
# lintian: no error and no warning but that an initial upload closes no bug (there is none).
lintian --display-info --pedantic "$dsc" "$changes" "$deb" >"$work/lintian.out" || true
echo "lintian:"
sed 's/^/    /' "$work/lintian.out"
# (One reader, no pipe: under pipefail a reader that stops at its first find would fail its writer.)
if awk '/^[EW]: / && !/ initial-upload-closes-no-bugs( |$)/ { found = 1 } END { exit !found }' "$work/lintian.out"; then
  echo "make deb: lintian reports errors or warnings" >&2
  exit 1
fi

# The autopkgtest's commands with the packaged binary.
dpkg-deb -x "$deb" "$work/installed"
PORSSIPELI=$work/installed/usr/games/porssipeli AUTOPKGTEST_TMP=$work sh debian/tests/golden-replays
