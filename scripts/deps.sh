#!/bin/sh
# Installs the Debian packages the build needs, only when one is missing.
# Safe to run on every call of ./run and ./test.
set -eu

PACKAGES="cmake ninja-build g++ pkg-config git locales clang libclang-rt-14-dev
qt6-base-dev qt6-base-dev-tools libgl-dev
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libfmt-dev
libtomlplusplus-dev libssl-dev
python3
qt6-svg-dev fonts-dejavu-core chromium imagemagick
libopenmpi-dev openmpi-bin"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing missing packages:$missing" >&2
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi
