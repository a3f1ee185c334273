#!/bin/sh
# Builds the Debian package from the build folder ($1) into a folder of its
# own and has lintian check it: no error and no warning may be left.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
# The build tool is no part of the package, and nothing it alone needs is.
if dpkg -c "$deb" | grep -q pictdexrc; then echo "pictdexrc is in the package"; exit 1; fi
if dpkg -I "$deb" | grep -q tomlplusplus; then echo "the package depends on toml++"; exit 1; fi
for path in usr/share/bash-completion/completions/pictdex usr/share/zsh/vendor-completions/_pictdex \
            usr/share/fish/vendor_completions.d/pictdex.fish usr/share/doc/pictdex/copyright \
            usr/share/man/man1/pictdex.1.gz; do
  dpkg -c "$deb" | grep -q " \./$path\$" || { echo "missing in the package: $path"; exit 1; }
done
lintian --allow-root --fail-on error,warning "$deb"
# Built with Debian's hardening flags: not even a pedantic note of one missing.
hardening=$(lintian --allow-root --pedantic --display-info "$deb" | grep 'hardening-' || true)
if [ -n "$hardening" ]; then echo "$hardening"; exit 1; fi
