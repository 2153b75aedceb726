#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots of the main window in docs/: at scale 1 and with QT_SCALE_FACTOR=2,
# each with a line of Korean and Latin text typed and partly coloured red; and two of the
# gradient dialog over a full red line of 128 syllables, with blue chosen as its end colour and
# with the rainbow preset; and one of the colour dialog picking a colour from the screen, the
# magnifier beside the pointer over the dialog's own basic colours. Runs
# the program in a private X server with openbox, so the window has its frame and caption; the
# screen is large enough for the doubled window where the form places it.
#
#     docs/screenshots.sh [path/to/chatcolor]     (default: build/release/app/chatcolor)
#
# Needs xvfb, openbox, xdotool, xclip, x11-utils and imagemagick.
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
program=${1:-$docs/../build/release/app/chatcolor}

fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$fd_file")"
rm -f "$fd_file"
openbox >/dev/null 2>&1 &
wm=$!
app=
trap 'kill $app $wm $xvfb 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

# Sets X, Y, WIDTH and HEIGHT to a window's client area on the screen. (xdotool's geometry of
# a framed window is off by the frame.)
client_geometry() {
    eval "$(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ {print "X=" $2+0} /Absolute upper-left Y/ {print "Y=" $2+0}
        /Width/ {print "WIDTH=" $2+0} /Height/ {print "HEIGHT=" $2+0}')"
}

# Prints the frame of a client window, caption included, as WIDTHxHEIGHT+X+Y.
frame_geometry() {
    local left right top bottom
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' |
        awk -F' = ' '{print $2}')
    client_geometry "$1"
    echo "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))"
}

# shot <scale> <output>: starts the program at a scale, types and colours a line, saves the frame.
shot() {
    local scale=$1 output=$2 window
    QT_SCALE_FACTOR=$scale "$program" &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name "색상글" | head -n1)
    xdotool windowactivate --sync "$window"
    sleep 0.5
    client_geometry "$window"
    xdotool mousemove --sync $((X + 200 * scale)) $((Y + 11 * scale)) click 1
    sleep 0.2
    xdotool type --delay 50 '안녕하세요 abc'
    xdotool key --delay 50 shift+Left shift+Left shift+Left
    xdotool key --delay 50 shift+Tab
    xdotool type --delay 50 r
    sleep 0.3
    # Away from the selection, so the colours show as they are.
    xdotool key --delay 50 End
    xdotool mousemove 0 0
    sleep 0.5
    import -window root -crop "$(frame_geometry "$window")" +repage "$output"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

# gradient_shot <output> [rainbow]: pastes a full line of 128 Hangul syllables in red as markup,
# opens the gradient dialog from the context menu, chooses Blue as the end colour by its mnemonic
# and the colour box's type-ahead (or, with "rainbow", the rainbow preset, the first of the
# presets), and saves the dialog with its frame.
gradient_shot() {
    local output=$1 choice=${2:-blue} window dialog line
    line=$(printf '안녕하세요여러분%.0s' $(seq 16))
    printf '[charname:%s;1 0 0]' "$line" | xclip -selection clipboard -i
    "$program" &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name "색상글" | head -n1)
    xdotool windowactivate --sync "$window"
    sleep 0.5
    client_geometry "$window"
    # Copy, background colour, paste markup: the third item enabled in an empty field.
    xdotool mousemove --sync $((X + 200)) $((Y + 11)) click 3
    sleep 0.4
    xdotool key --delay 80 Down Down Down Return
    sleep 0.5
    xdotool key --delay 50 End
    # Beside the last click: --sync waits until the pointer has moved. The gradient is the third
    # item now.
    xdotool mousemove --sync $((X + 220)) $((Y + 11)) click 3
    sleep 0.4
    xdotool key --delay 80 Down Down Down Return
    # The dialog is the program's other visible window.
    dialog=
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --pid "$app" | grep -vx "$window" | head -n1 || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    sleep 0.4
    if [ "$choice" = rainbow ]; then
        xdotool key --delay 80 alt+p Down
    else
        xdotool key --delay 80 alt+e
        xdotool type --delay 50 blu
    fi
    xdotool mousemove 0 0
    sleep 0.5
    import -window root -crop "$(frame_geometry "$dialog")" +repage "$output"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

# pick_shot <output>: opens the colour dialog (Ctrl+B in the field), starts picking a colour from
# the screen (Alt+K), points at the orange basic colour and saves the dialog and the magnifier.
pick_shot() {
    local output=$1 window dialog magnifier
    "$program" &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name "색상글" | head -n1)
    xdotool windowactivate --sync "$window"
    sleep 0.5
    xdotool key --delay 80 Tab ctrl+b
    dialog=
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --pid "$app" | grep -vx "$window" | head -n1 || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    sleep 0.5
    xdotool key alt+k
    sleep 0.5
    client_geometry "$dialog"
    # Near the top right corner of the orange swatch, the second of the fourth basic row.
    xdotool mousemove --sync $((X + 59)) $((Y + 108))
    sleep 0.5
    magnifier=$(xdotool search --onlyvisible --pid "$app" | grep -vx -e "$window" -e "$dialog" |
        head -n1)
    local dialog_frame
    dialog_frame=$(frame_geometry "$dialog")
    client_geometry "$magnifier"
    local mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
    local fw=${dialog_frame%%x*} rest=${dialog_frame#*x}
    local fh=${rest%%+*} fx fy
    fx=$(echo "$dialog_frame" | cut -d+ -f2)
    fy=$(echo "$dialog_frame" | cut -d+ -f3)
    local left=$((fx < mx ? fx : mx)) top=$((fy < my ? fy : my))
    local right=$((fx + fw > mx + mw ? fx + fw : mx + mw))
    local bottom=$((fy + fh > my + mh ? fy + fh : my + mh))
    left=$((left < 4 ? 0 : left - 4)) top=$((top < 4 ? 0 : top - 4))
    import -window root -crop "$((right - left + 4))x$((bottom - top + 4))+$left+$top" +repage \
        "$output"
    xdotool key Escape
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

shot 1 "$docs/screenshot.png"
shot 2 "$docs/screenshot-2x.png"
gradient_shot "$docs/gradient.png"
gradient_shot "$docs/gradient-rainbow.png" rainbow
pick_shot "$docs/screen-pick.png"
echo "wrote $docs/screenshot.png, $docs/screenshot-2x.png, $docs/gradient.png," \
    "$docs/gradient-rainbow.png and $docs/screen-pick.png"
