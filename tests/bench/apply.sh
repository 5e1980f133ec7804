#!/usr/bin/env bash
# "Appliquer" benchmark: from the click on "Appliquer", the password remembered in a working Secret
# Service, to the closing message window mapped, for Cadencor and for the same path written
# plainly in Qt (plain_widgets.cpp built with BENCH_APPLIES: the password read through QtKeychain,
# sudo and pmset through QProcess, the schedule shown in a QMessageBox). Runs both programs of a
# build in turn on a private display without a window manager (tools/with_display.sh), with a
# shell sudo and a shell pmset that answer at once first on the search path
# (tests/bench/instant/), so that what shows is the programs' own waits. Prints each run, the
# medians and their ratio. A CTest entry labelled bench runs it.
# Usage: apply.sh BUILD_DIR [RUNS]   (default 9; CADENCOR_BENCH_EXE times another Cadencor, such
# as an older build, against the same reference)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: apply.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-9}
# On a display of its own, a scratch folder $tmp and the Qt of a real X server.
# shellcheck source=tests/bench/bench_setup.sh
source "$here/bench_setup.sh"

echo "== \"Appliquer\" benchmark, $runs rounds of each program (programs of $build)"
[ -z "${CADENCOR_BENCH_EXE:-}" ] || echo "Cadencor timed: $CADENCOR_BENCH_EXE"

mkdir -p "$tmp/bin"
ln -s "$here/instant/sudo.sh" "$tmp/bin/sudo"
ln -s "$here/instant/pmset.sh" "$tmp/bin/pmset"
export PATH="$tmp/bin:$PATH" BENCH_SUDO_PASSWORD=cadencor
export BENCH_RUNS=$runs BENCH_OUT=$tmp/runs BENCH_TOOLS=$top/tools
export BENCH_CADENCOR=${CADENCOR_BENCH_EXE:-$build/cadencor} BENCH_PLAIN=$build/tests/bench/bench_plain_applying
export BENCH_CLICK=$build/tests/bench/bench_click_watch BENCH_PLACES=$build/main_window_places.sh
export BENCH_STORE=$build/tests/bench/bench_store_password
: >"$BENCH_OUT"

# The two programs in turn, the order swapping from one round to the next. Each is started, left
# to settle, clicked on "Appliquer", and ended once its message is on the screen.
cat >"$tmp/rounds.sh" <<'EOF'
set -euo pipefail
# shellcheck source=/dev/null
source "$BENCH_TOOLS/window_steps.sh"
# shellcheck source=/dev/null
source "$BENCH_PLACES"
read -r apply_x apply_y apply_w apply_h <<<"$place_apply"
"$BENCH_STORE" cadencor || { echo "the password could not be stored" >&2; exit 1; }
for round in $(seq "$BENCH_RUNS"); do
  order="cadencor plain"
  [ $((round % 2)) -eq 0 ] && order="plain cadencor"
  for program in $order; do
    case $program in
      cadencor) exe=$BENCH_CADENCOR title=Cadencor ;;
      plain) exe=$BENCH_PLAIN title=Plain ;;
    esac
    "$exe" </dev/null >/dev/null 2>&1 &
    pid=$!
    win=$(find_window "$title")
    if [ -z "$win" ]; then
      echo "round $round: no $program window" >&2
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      continue
    fi
    eval "$(xdotool getwindowgeometry --shell "$win")"
    # shellcheck disable=SC2154  # from the places and the geometry
    content_top=$((HEIGHT - content_height))
    sleep 0.5
    if figures=$("$BENCH_CLICK" "$win" $((apply_x + apply_w / 2)) $((content_top + apply_y + apply_h / 2))); then
      read -r ms mapped <<<"$figures"
      name=$(xdotool getwindowname "$mapped" 2>/dev/null || true)
      if [ "$name" = "Programmation enregistrée" ]; then
        echo "$round $program $ms" >>"$BENCH_OUT"
      else
        echo "round $round: $program showed \"$name\"" >&2
      fi
    else
      echo "round $round: $program gave no figure" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
EOF

echo "load before: $(uptime)"
"$top/tests/support/run_with_keyring.sh" bash "$tmp/rounds.sh"
echo "load after: $(uptime)"
echo "-- each run: round program click-to-message-mapped-ms"
cat "$BENCH_OUT"

awk -f "$here/median.awk" -f /dev/stdin "$BENCH_OUT" <<'AWK'
  { ms[$2, ++n[$2]] = $3; round[$1, $2] = $3 }
  END {
    for (i = 1; i <= n["cadencor"]; i++) c[i] = ms["cadencor", i]
    for (i = 1; i <= n["plain"]; i++) p[i] = ms["plain", i]
    k = 0
    for (r = 1; r <= n["cadencor"] + n["plain"]; r++)
      if ((r, "cadencor") in round && (r, "plain") in round) q[++k] = round[r, "cadencor"] / round[r, "plain"]
    mc = median(c, n["cadencor"]); mp = median(p, n["plain"])
    printf "-- click on \"Appliquer\" to the message mapped (ms): medians, their ratio, the median of the ratios round by round\n"
    printf "%9s %9s %11s %12s\n", "cadencor", "plain", "cad/plain", "rounds c/p"
    printf "%9.1f %9.1f %11.3f %12.3f\n", mc, mp, mc / mp, median(q, k)
  }
AWK
