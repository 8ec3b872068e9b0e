#!/bin/sh
# CPU an idle editor uses over 30 s with its clock shown, under Xvfb with openbox: Скрипта beside the idle
# peer editors FeatherPad and Mousepad, all three started together in each run. Medians of RUNS runs
# (default 3), as a percentage of one core, from utime + stime in /proc/<pid>/stat.
# Each program is measured from 3 s after its window shows, when start-up work is over.
set -eu
cd "$(dirname "$0")/../.."
runs=${RUNS:-3}
seconds=${SECONDS_IDLE:-30}
build=${BUILD:-build-bench}
sh tools/deps.sh bench >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quillapp >/dev/null
case $build in /*) quillapp=$build/app/skripta ;; *) quillapp=$PWD/$build/app/skripta ;; esac

display=:$((140 + $$ % 50))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
scratch=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
sleep 1

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# start <name> <command...>: starts the program with its own empty settings, waits for its window
start() {
  name=$1; shift
  mkdir -p "$scratch/$name"
  env DISPLAY="$display" HOME="$scratch/$name" XDG_CONFIG_HOME="$scratch/$name" "$@" >/dev/null 2>&1 &
  eval "pid_$name=$!"
  launched="$launched $!"
  eval "p=\$pid_$name"
  tries=0
  # the window may belong to a child (mousepad under dbus-run-session)
  until for q in $p $(pgrep -P "$p"); do DISPLAY=$display xdotool search --onlyvisible --pid "$q" && break; done \
    >/dev/null 2>&1; do
    tries=$((tries + 1)); [ $tries -gt 1000 ] && { echo "$name shows no window" >&2; exit 1; }
    sleep 0.01
  done
}

programs="quill featherpad mousepad"
for program in $programs; do : >"$scratch/$program.cpu"; done
i=0
while [ $i -lt "$runs" ]; do
  launched=""
  start quill "$quillapp"
  start featherpad featherpad
  start mousepad dbus-run-session mousepad
  # dbus-run-session is mousepad's parent: measure the editor itself
  pid_mousepad=$(pgrep -P "$pid_mousepad" -x mousepad || echo "$pid_mousepad")
  sleep 3
  for program in $programs; do eval "t0_$program=\$(ticks \$pid_$program)"; done
  sleep "$seconds"
  for program in $programs; do
    eval "pid=\$pid_$program; t0=\$t0_$program"
    awk -v d="$(( $(ticks "$pid") - t0 ))" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.3f\n", 100 * d / hz / s}' \
      >>"$scratch/$program.cpu"
  done
  for program in $programs; do eval "kill \$pid_$program"; done
  # shellcheck disable=SC2086
  wait $launched 2>/dev/null || true
  i=$((i + 1))
done

q=$(median <"$scratch/quill.cpu"); f=$(median <"$scratch/featherpad.cpu"); m=$(median <"$scratch/mousepad.cpu")
printf "%-12s %s\n" "runs:" "$runs x ${seconds} s idle, clock shown; % of one core (resolution $(awk -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.3f", 100 / hz / s}'))"
for program in $programs; do printf "%-12s %s  (runs: %s)\n" "$program" "$(median <"$scratch/$program.cpu")" "$(tr '\n' ' ' <"$scratch/$program.cpu")"; done
awk -v q="$q" -v f="$f" -v m="$m" 'BEGIN {
  printf "%-12s %s\n", "vs featherpad", (f > 0 ? sprintf("%.2f", q / f) : "n/a (peer at 0)")
  printf "%-12s %s\n", "vs mousepad", (m > 0 ? sprintf("%.2f", q / m) : "n/a (peer at 0)")
}'
