#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the about window's banner: 228 x 65, the program's name as a blue logo on white, saved as a
# baseline (not progressive) JFIF JPEG, which is what the about window's decoder expects.
# Needs ImageMagick and fonts-dejavu-core. Usage: resources/generate_banner.sh [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")"
fonts=/usr/share/fonts/truetype/dejavu
out=${1:-banner.jpg}
convert -size 228x46 gradient:'#4a8ad6-#173a73' -write mpr:blue +delete \
    -size 228x65 xc:white \
    -font "$fonts/DejaVuSans-Bold.ttf" -pointsize 38 -gravity north -tile mpr:blue -annotate +0+1 'Voduvi' +tile \
    -fill '#3465a4' -draw 'rectangle 34,48 193,48' \
    -font "$fonts/DejaVuSans.ttf" -pointsize 9 -fill '#555753' -annotate +0+51 'Base64 · UUE · XXE · Quoted-Printable' \
    -strip -interlace none -sampling-factor 2x2,1x1,1x1 -quality 92 -type TrueColor "jpeg:$out"
