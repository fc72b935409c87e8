#!/usr/bin/env bash
# Compares two play.sh runs shot by shot: the count of pixels that differ by
# more than 2% (whole screen, and the middle 900x560 where dialogs and the
# board sit), a side-by-side picture with the differences for each pair that
# differs, and the two logs with times taken out.
# Usage: compare.sh <old out dir> <new out dir> <result dir>
set -u
A=$1; B=$2; R=$3; mkdir -p "$R"
for a in "$A"/[0-9]*.png; do
    n=$(basename "$a"); b=$B/$n
    if [ ! -f "$b" ]; then echo "$n: missing in new"; continue; fi
    all=$(compare -metric AE -fuzz 2% "$a" "$b" null: 2>&1)
    /usr/bin/convert "$a" -crop 900x560+233+100 +repage "$R/.a.png"
    /usr/bin/convert "$b" -crop 900x560+233+100 +repage "$R/.b.png"
    mid=$(compare -metric AE -fuzz 2% "$R/.a.png" "$R/.b.png" null: 2>&1)
    echo "$n all=$all middle=$mid"
    if [ "${all%%.*}" != 0 ]; then
        compare -fuzz 2% "$a" "$b" "$R/diff_$n" 2>/dev/null
        /usr/bin/convert "$a" "$b" "$R/diff_$n" -resize 50% +append "$R/side_$n"
    fi
done
strip() { sed -E 's/[0-9]{1,2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?//g; s/0x[0-9a-f]+/0xADDR/g' "$1"; }
for f in log.txt stderr.txt stdout.txt exit.txt; do
    echo "== $f"; diff <(strip "$A/$f") <(strip "$B/$f") | head -60
done
