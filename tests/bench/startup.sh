#!/usr/bin/env bash
# Start-up benchmark: launch to the first top-level window mapped, for Cadencor, the same widgets
# written plainly in Qt, those widgets once the schedule has been read from pmset as Cadencor must
# ("reading"), and a bare Qt window, in three settings of the credential store. Runs the programs
# of a build on a private display without a window manager (tools/with_display.sh), with the
# stand-ins first on the search path, alternating the four programs. Prints each run, the
# medians, the ratios and the peak resident memory. A CTest entry labelled bench runs it.
# Usage: startup.sh BUILD_DIR [RUNS]   (default 9; CADENCOR_BENCH_EXE times another Cadencor,
# such as an older build, against the same references)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: startup.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-9}
# On a display of its own, a scratch folder $tmp and the Qt of a real X server.
# shellcheck source=tests/bench/bench_setup.sh
source "$here/bench_setup.sh"

echo "== start-up benchmark, $runs runs of each program per setting (programs of $build)"
[ -z "${CADENCOR_BENCH_EXE:-}" ] || echo "Cadencor timed: $CADENCOR_BENCH_EXE"

cp "$top/tests/standins/sample_schedule" "$tmp/pmset-state"
export CADENCOR_PMSET_STATE=$tmp/pmset-state
export PATH="$build/standins/bin:$PATH"
export BENCH_RUNS=$runs BENCH_OUT=$tmp/runs
export BENCH_CADENCOR=${CADENCOR_BENCH_EXE:-$build/cadencor} BENCH_PLAIN=$build/tests/bench/bench_plain_widgets
export BENCH_READING=$build/tests/bench/bench_plain_reading
export BENCH_BARE=$build/tests/bench/bench_bare_window BENCH_WATCH=$build/tests/bench/bench_map_watch
: >"$BENCH_OUT"

# One setting: the four programs in turn, the order rotating from one round to the next.
cat >"$tmp/rounds.sh" <<'EOF'
set -eu
setting=$1
for round in $(seq "$BENCH_RUNS"); do
  case $((round % 4)) in
    0) order="cadencor plain reading bare" ;;
    1) order="plain reading bare cadencor" ;;
    2) order="reading bare cadencor plain" ;;
    *) order="bare cadencor plain reading" ;;
  esac
  for program in $order; do
    case $program in
      cadencor) exe=$BENCH_CADENCOR ;;
      plain) exe=$BENCH_PLAIN ;;
      reading) exe=$BENCH_READING ;;
      bare) exe=$BENCH_BARE ;;
    esac
    if figures=$("$BENCH_WATCH" "$exe" </dev/null); then
      echo "$setting $round $program $figures" >>"$BENCH_OUT"
    else
      echo "$setting round $round: $program gave no figure" >&2
    fi
  done
done
EOF

echo "load before: $(uptime)"

# No session bus: an address where nothing listens (left unset, libdbus would launch a bus via X11).
DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-bus sh "$tmp/rounds.sh" "no-bus"

# A working Secret Service that holds the password.
export BENCH_STORE=$build/tests/bench/bench_store_password
# shellcheck disable=SC2016  # expanded by the inner shell
"$top/tests/support/run_with_keyring.sh" sh -c '
  "$BENCH_STORE" cadencor || { echo "keyring setting skipped: the password could not be stored" >&2; exit 0; }
  sh "$1" keyring
' sh "$tmp/rounds.sh"

# A Secret Service that takes the bus name and never answers, on a bus that activates nothing.
export BENCH_SILENT=$build/tests/platform/qt/silent_secret_service
# shellcheck disable=SC2016  # expanded by the inner shell
dbus-run-session --config-file="$top/tools/bare_session.conf" -- sh -c '
  "$BENCH_SILENT" >"$1.ready" &
  silent=$!
  for _ in $(seq 100); do grep -q ready "$1.ready" 2>/dev/null && break; sleep 0.05; done
  sh "$1" silent
  kill "$silent"
' sh "$tmp/rounds.sh"

echo "load after: $(uptime)"
echo "-- each run: setting round program launch-to-map-ms launch-to-first-frame-ms peak-rss-kB"
cat "$BENCH_OUT"

awk -f "$here/median.awk" -f /dev/stdin "$BENCH_OUT" <<'AWK'
  # The median over the rounds of the figure of one program over that of another: the programs of a
  # round ran side by side, so each ratio shares its load.
  function rounds(name, over, under, field,   i, r, k) {
    delete r; k = 0
    for (i = 1; (name, i, over) in round && (name, i, under) in round; i++)
      r[++k] = round[name, i, over, field] / round[name, i, under, field]
    return median(r, k)
  }
  function line(title, field,   s, name, p, program, k, i, a, m) {
    printf "-- %s: medians, ratios of the medians, and the median of the ratios round by round\n", title
    printf "%-8s %9s %9s %9s %9s %9s %9s %10s %9s %10s %10s\n", "setting", "cadencor", "plain", "reading", "bare", \
      "cad/plain", "cad/bare", "plain/bare", "cad/read", "rounds c/p", "rounds c/r"
    for (s = 1; s <= count; s++) {
      name = settings[s]
      for (p = 1; p <= 4; p++) {
        program = p == 1 ? "cadencor" : p == 2 ? "plain" : p == 3 ? "reading" : "bare"
        k = name SUBSEP program
        delete a
        for (i = 1; i <= n[k]; i++) a[i] = value[k, i, field]
        m[program] = median(a, n[k])
      }
      printf "%-8s %9.1f %9.1f %9.1f %9.1f %9.3f %9.3f %10.3f %9.3f %10.3f %10.3f\n", name, m["cadencor"], m["plain"], \
        m["reading"], m["bare"], m["cadencor"] / m["plain"], m["cadencor"] / m["bare"], m["plain"] / m["bare"], \
        m["cadencor"] / m["reading"], rounds(name, "cadencor", "plain", field), rounds(name, "cadencor", "reading", field)
    }
  }
  {
    key = $1 SUBSEP $3
    n[key]++
    for (f = 4; f <= 6; f++) { value[key, n[key], f] = $f; round[$1, $2, $3, f] = $f }
    round[$1, $2, $3] = 1
    if (!($1 in seen)) { seen[$1] = 1; settings[++count] = $1 }
  }
  END {
    line("launch to main window mapped (ms)", 4)
    line("launch to first frame drawn (ms)", 5)
    line("peak resident memory (kB)", 6)
  }
AWK
