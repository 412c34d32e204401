#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Vantrel Zirna need,
# skipping the ones already there. It says what it is about to install, and it
# never removes or replaces an installed package: if a package it needs cannot be
# installed without that, it stops and says which one is in the way.
#
#   scripts/deps.sh [EXTRA_PACKAGE ...]   (extra packages are installed the same way)
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    juce-modules-source juce-tools
    libboost-dev googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev llvm-14 lld-14
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libgl-dev
    libxtst-dev libpng-dev
    xvfb xauth
    groff poppler-utils
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "Missing packages: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q

# The whole set apt would install for them (their own dependencies included); where a
# dependency has alternatives, a package already installed that provides it is used.
apt_install=(apt-get install -y -q --no-install-recommends --no-remove)
if plan=$(DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" "${apt_install[@]}" -s "${missing[@]}" 2>&1); then
    echo "About to install:"
    grep '^Inst ' <<<"$plan" | awk '{ print "    " $2 }'
else
    echo "$plan" | tail -n 20
    echo "deps.sh: these packages cannot be installed without removing or replacing an installed package;" >&2
    echo "deps.sh: nothing was changed. Install them by hand, or remove what is in the way yourself." >&2
    exit 1
fi

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" "${apt_install[@]}" "${missing[@]}"
