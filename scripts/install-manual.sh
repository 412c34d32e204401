#!/usr/bin/env bash
# Installs the user manual where the editor's "Open manual" looks for it: the
# maker's and product's folder under the XDG data home (an absolute
# $XDG_DATA_HOME, else ~/.local/share), as a regular file nobody may execute.
#
#   scripts/install-manual.sh "build/release/docs/manual/Vantrel Zirna Manual.pdf"
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PATH/Vantrel\ Zirna\ Manual.pdf (built by the target zirna_manual)" >&2
    exit 2
fi

data_home="${XDG_DATA_HOME:-}"
case "$data_home" in
    /*) ;;
    *) data_home="$HOME/.local/share" ;;
esac

manual="$data_home/Vantrel/Vantrel Zirna/Vantrel Zirna Manual.pdf"
install -D -m 644 "$1" "$manual"
echo "Manual: $manual"
