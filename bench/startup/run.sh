#!/bin/sh
# Launch to first shown main window, and memory after start, under Xvfb with openbox: Скрипта beside a
# minimal Qt 6 window with a text area, the same way in the same run. Medians of RUNS runs (default 21:
# single runs scatter by several milliseconds).
# The moment counted is when the window is mapped and viewable (polled with xdotool), which both programs reach
# right after their first paint is queued; RSS is read from /proc 1 s after that.
set -eu
cd "$(dirname "$0")/../.."
runs=${RUNS:-21}
build=${BUILD:-build-bench}
sh tools/deps.sh test >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quillapp minimal_qt_window >/dev/null

display=:$((90 + $$ % 50))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
sleep 1

# measure <program> <window name>: prints "<ms> <rss kB>"
measure() {
  start=$(date +%s%N)
  DISPLAY=$display "$1" >/dev/null 2>&1 &
  pid=$!
  # xdotool's own --sync waits half a second between looks; look every few milliseconds instead
  until DISPLAY=$display xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for program in quill peer; do : >"/tmp/startup.$program.$$"; done
i=0
while [ $i -lt "$runs" ]; do
  measure "$build/app/skripta" "Скрипта" >>"/tmp/startup.quill.$$"
  measure "$build/bench/startup/minimal_qt_window" "minimal" >>"/tmp/startup.peer.$$"
  i=$((i + 1))
done
q_ms=$(cut -d' ' -f1 "/tmp/startup.quill.$$" | median); p_ms=$(cut -d' ' -f1 "/tmp/startup.peer.$$" | median)
q_kb=$(cut -d' ' -f2 "/tmp/startup.quill.$$" | median); p_kb=$(cut -d' ' -f2 "/tmp/startup.peer.$$" | median)
rm -f "/tmp/startup.quill.$$" "/tmp/startup.peer.$$"
awk -v qm="$q_ms" -v pm="$p_ms" -v qk="$q_kb" -v pk="$p_kb" 'BEGIN {
  printf "%-22s %10s %10s\n", "", "start ms", "RSS MB"
  printf "%-22s %10d %10.1f\n", "skripta", qm, qk / 1024
  printf "%-22s %10d %10.1f\n", "minimal Qt window", pm, pk / 1024
  printf "%-22s %10.2f %10.2f\n", "ratio", qm / pm, qk / pk
}' 
