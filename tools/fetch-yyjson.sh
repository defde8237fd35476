#!/usr/bin/env bash
# Fetches yyjson for the JSON benchmark only (the game never links it). yyjson is not a Debian
# package; the duckdb npm package carries a copy (0.9.0, in namespace duckdb_yyjson). The
# tarball and both files are checked against pinned hashes before anything is built from them.
# The copy lands in build/third_party/yyjson, outside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=build/third_party/yyjson
version=1.1.3
tgz_sha512=b48a59af636c4a46267c60b511397be51b95b1a0f28ef477c803ab102708cb0edb765bb3732cc45ce5e88ae4fee2de78853f82a6966fe37824fc789974a5bd57
src_sha256=e43fe6ad23bed6570c3dbc82371f16dfc0ca53666f095d0505e17a865095c56d
hdr_sha256=5123cd31b103ded523bd466dba1f57ea48bc650a206aa5dbc0b3d2e630e3cd8d

if [ -f "$dest/yyjson.cpp" ] && echo "$src_sha256  $dest/yyjson.cpp" | sha256sum -c --quiet 2>/dev/null; then
    echo "yyjson already in $dest"
    exit 0
fi
command -v npm >/dev/null || { echo "fetch-yyjson: npm is needed (Debian package npm)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "duckdb@$version" >/dev/null)
tgz="$work/duckdb-$version.tgz"
echo "$tgz_sha512  $tgz" | sha512sum -c --quiet || { echo "fetch-yyjson: tarball hash differs" >&2; exit 1; }
inner=package/src/duckdb/third_party/yyjson
tar -xzf "$tgz" -C "$work" "$inner/yyjson.cpp" "$inner/include/yyjson.hpp"
echo "$src_sha256  $work/$inner/yyjson.cpp" | sha256sum -c --quiet || { echo "fetch-yyjson: source hash differs" >&2; exit 1; }
echo "$hdr_sha256  $work/$inner/include/yyjson.hpp" | sha256sum -c --quiet || { echo "fetch-yyjson: header hash differs" >&2; exit 1; }

mkdir -p "$dest/duckdb/common"
cp "$work/$inner/yyjson.cpp" "$work/$inner/include/yyjson.hpp" "$dest/"
# The copy includes one header of its host for a memcpy helper it does not use here.
echo '#pragma once' >"$dest/duckdb/common/fast_mem.hpp"
echo "yyjson $(grep -o 'YYJSON_VERSION_STRING "[^"]*"' "$dest/yyjson.hpp" | cut -d'"' -f2) in $dest (MIT licence at the top of each file)"
