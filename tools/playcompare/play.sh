#!/usr/bin/env bash
# Plays the game as a new player with the mouse on its own Xvfb display and
# takes a screenshot at each step, so that two builds can be compared.
# Usage: play.sh <build dir with app/tessavane5> <display number> <out dir>
# The display must already run at 1366x768x24 (Xvfb :N -screen 0 1366x768x24).
# Ends with the game's exit status (also kept in <out dir>/exit.txt).
set -u
BUILD=$(cd "$1" && pwd); DISP=:$2; OUT=$3
TOOLS=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$BUILD/../.." && pwd)
rm -rf "$OUT"; mkdir -p "$OUT/home"
export DISPLAY=$DISP DISP HOME=$OUT/home TOOLS
unset XDG_DATA_HOME
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$SRC/tests/lsan.supp:print_suppressions=0
N=0
shot() { sleep "${2:-4}"; N=$((N + 1)); xwd -root -display $DISP | /usr/bin/convert xwd:- "$OUT/$(printf %02d $N)_$1.png"; echo "$(date +%T) shot $N $1"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; sleep "${3:-3}"; }
park() { xdotool mousemove 1360 760; }
colour() { xdotool mousemove 80 $((163 + 66 * $1)); sleep 0.3; xdotool click 1; sleep 1; }
pixel() { # x y: "r g b" of the cell at x y, off its centre mark
    xwd -root -display $DISP | /usr/bin/convert xwd:- -crop 1x1+$(($1 - 12))+$(($2 + 8)) \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
painted() { # x y "r g b": true when the cell at x y shows a colour, or a new look
    # since it showed "r g b" (a white or grey tile has no colour to see)
    local r g b r0 g0 b0
    read -r r g b < <(pixel "$1" "$2")
    read -r r0 g0 b0 <<<"$3"
    local hi=$r lo=$r v
    for v in $g $b; do [ "$v" -gt "$hi" ] && hi=$v; [ "$v" -lt "$lo" ] && lo=$v; done
    [ $((hi - lo)) -gt 60 ] && return 0
    local d=$(((r - r0) * (r - r0) + (g - g0) * (g - g0) + (b - b0) * (b - b0)))
    [ "$d" -gt 2500 ]
}
stroke() { # x1 y1 x2 y2: drag along a row, again if it did not take
    local try x before
    for try in 1 2 3; do
        park; sleep 0.3; before=$(pixel "$3" "$4")
        xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.3
        for ((x = $1 + 20; x < $3; x += 20)); do xdotool mousemove $x "$2"; sleep 0.1; done
        xdotool mousemove "$3" "$4"; sleep 0.3; xdotool mouseup 1; park; sleep 1.5
        painted "$3" "$4" "$before" && return 0
        echo "stroke $* not painted (try $try)"
    done
    return 1
}
paint() { # layout.xml: paints the level by its picture; gives up after three strokes that fail
    local cur=-1 k x1 y1 x2 y2 failed=0
    while read -r k x1 y1 x2 y2; do
        [ "$k" != "$cur" ] && { colour "$k"; cur=$k; }
        if stroke "$x1" "$y1" "$x2" "$y2"; then failed=0; else failed=$((failed + 1)); fi
        if [ $failed -ge 3 ]; then echo "paint $(basename "$1"): given up"; return 1; fi
    done < <(python3 "$TOOLS/paint.py" "$1")
}
closehelp() { # the help page's Close button, when a help page is open
    local d
    d=$(xwd -root -display $DISP | /usr/bin/convert xwd:- -crop 1x1+630+600 \
        -format '%[fx:int(255*(max(max(r,g),b)-min(min(r,g),b)))]' info:)
    if [ "$d" -gt 60 ]; then click 682 614 5; else echo "no help page"; sleep 2; fi
}
L=$SRC/assets/layouts/saltmere
S=$SRC/assets/layouts/secrets

# At start-up the game times a frame on OpenGL (Mesa's software driver on
# Xvfb) and then leaves it; SDL unloads the GL libraries, and Mesa's driver
# goes with a little state (2 x 56 bytes) that only its own globals pointed
# to. LeakSanitizer then reports that state as leaked, allocated by calloc
# from an unknown module, and the game ends with 1. No suppression can name
# it: the driver's frames are gone, and the one frame left, the sanitizer's
# calloc, is in every calloc leak (the game's own ones too). An ASan build
# keeps the driver loaded instead (the runtime first, as ASan wants), so
# that state stays reachable; every other leak is still reported.
PRELOAD=""
ASAN_LIB=$(ldd "$BUILD/app/tessavane5" 2>/dev/null | awk '$1 ~ /^libasan/ {print $3}')
MESA_DRIVER=$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so 2>/dev/null | head -n 1)
if [ -n "$ASAN_LIB" ] && [ -n "$MESA_DRIVER" ]; then PRELOAD=$ASAN_LIB:$MESA_DRIVER; fi
(cd "$BUILD/app" && exec env ${PRELOAD:+LD_PRELOAD=$PRELOAD} ./tessavane5 \
    >"$OUT/stdout.txt" 2>"$OUT/stderr.txt") &
GAME=$!
shot logos 8
for i in 1 2 3; do click 683 600 3; done
shot name_window 2
click 572 485;  shot difficulty_first 1     # name OK
click 562 579;  shot new_game_notice 1      # Apply
click 682 485;  shot map_tip 4              # notice OK
click 683 420;  park; shot map 1            # tip gone
click 580 544;  park; shot map_cities_locked_tip 1
click 683 420;  park; shot map_after_cities 1
click 1239 730; park; shot map_history_next 1
click 939 730;  park; shot map_history_back 1
# The first level: its help page, a tip, a mistake, then the picture.
click 130 222 8; shot level1_help 0
click 682 614 5; shot level1_tip 0
click 1200 300; park; shot level1_board 1
colour 0; click 612 278 2; park; shot level1_mistake 1
paint "$L/lighthouse.xml"
park; shot level1_complete 4
# The next level: the hint, the game menu and its dialogs.
click 912 612 8; park; shot level2_start 2
click 1200 300; park; shot level2_board 1
click 144 585 4; park; shot level2_hint 1
click 1209 55;   shot game_menu 1
click 912 488;   shot game_menu_tile_next 1
click 732 488;   shot game_menu_tile_back 1
click 522 519;   shot game_difficulty 1
click 853 231;   shot game_difficulty_custom 1
click 802 579;   shot game_difficulty_cancel 1
click 522 224;   shot game_options 1
click 562 579;   shot game_options_back 1
click 522 283 4; shot game_help 1
click 998 614;   shot game_help_page2 1
click 682 614;   shot game_help_closed 1
click 1209 55;   shot game_menu_again 1
click 522 401;   park; shot game_continue 1
click 1209 55;   click 522 578; shot game_map_confirm 1
click 572 485 6; park; shot map_from_game 1
click 683 420;   park; shot map_from_game_tip 1
# The third level (Roman numbers) and the two after it, each painted whole.
click 442 222 8; park; shot level3_start 0
closehelp;       park; shot level3_help_closed 0
click 1200 300;  park; shot level3_board 1
paint "$L/tidepool.xml"
park; shot level3_painted 2
# Its two chained cells (one of them placed at random) open the secret boards.
click 1200 300
used=""
for secret in crab shell; do
    xwd -root -display $DISP | /usr/bin/convert xwd:- ppm:"$OUT/.board.ppm"
    cx=0; cy=0
    while read -r x y; do
        case " $used " in *" $x,$y "*) continue ;; esac
        cx=$x; cy=$y; break
    done < <(python3 "$TOOLS/chain.py" "$OUT/.board.ppm" "$L/tidepool.xml" 2>/dev/null)
    used="$used $cx,$cy"
    echo "chained cell at $cx $cy"
    click "$cx" "$cy" 5; park; shot level3_${secret}_open 0
    # A press on a tip is for the tip: the first secret brings two tips, the
    # second one (the skip tip); a press beside the board would close it.
    click 683 700;  park; shot level3_${secret}_tip 0
    if [ "$secret" = crab ]; then click 683 700; fi
    park; shot level3_${secret}_board 0
    paint "$S/$secret.xml"
    park; shot level3_${secret}_done 4
done
park; shot level3_complete 6
click 912 612 8; park; shot level4_start 0
closehelp;       park; shot level4_help_closed 0
click 1200 300;  park; shot level4_board 1
paint "$L/netshed.xml"
park; shot level4_complete 4
click 912 612 8; park; shot level5_start 0
closehelp;       park; shot level5_help_closed 0
click 1200 300;  park; shot level5_board 1
paint "$L/gull.xml"
park; shot level5_painted 4
# The window's Menu leads to the main menu and Play to the map. The second
# level was left unfinished, so the first city is not done: the map stays on
# it, with no tip to travel on, and the next city's arrow says it is locked.
click 682 613 6; park; shot level5_main_menu 1
click 299 293 6; park; shot map_after_five 3
click 580 544;   park; shot map_city2 1
click 683 420;   park; shot map_city2_tip 1
click 130 222 8; park; shot city2_level1 0
closehelp;       park; shot city2_level1_help_closed 0
click 1200 300;  park; shot city2_level1_board 1
click 1209 55;   click 522 342; shot game_main_menu_confirm 1
click 572 485 6; park; shot main_menu 1
# The main menu's screens.
click 299 357;   park; shot options 1
click 562 579;   park; shot options_back 1
click 299 421 4; park; shot how_to_play 1
click 998 614;   park; shot how_to_play_page2 1
click 682 614;   park; shot how_to_play_closed 1
click 299 485;   park; shot players 1
click 488 579;   park; shot players_new 1
xdotool key End; for i in $(seq 12); do xdotool key BackSpace; done; xdotool type --delay 200 Bob; sleep 1
shot players_new_typed 1
click 572 485;   park; shot players_added 1
click 682 285;   park; shot players_bob_chosen 1
click 876 579;   park; shot main_menu_bob 1
click 299 485;   park; shot players_again 1
click 682 236;   park; shot players_player_chosen 1
click 682 285;   click 682 579; park; shot players_remove_confirm 1
click 572 485;   park; shot players_removed 1
click 876 579;   park; shot main_menu_player 1
click 299 549 4; park; shot more_games 1
click 273 580;   park; shot more_games_back 1
click 299 613;   park; shot quit_confirm 1
click 572 485 6; shot quit 0
sleep 5
if kill -0 $GAME 2>/dev/null; then echo "game still running; stopping it"; kill $GAME; fi
wait $GAME; STATUS=$?; echo "game exit $STATUS" >"$OUT/exit.txt"
cp "$HOME/.local/share/Korvellin/Tessavane5/log.txt" "$OUT/log.txt" 2>/dev/null
# The run fails as the game did: a crash, a sanitizer report, a game that had
# to be stopped.
exit "$STATUS"
