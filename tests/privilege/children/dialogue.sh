#!/bin/sh
# A child for the runner's tests, standing in for sudo or for the command it runs. The mode picks
# how it talks on standard error; each line it reads from standard input is appended to
# $CADENCOR_TEST_RECORD, and so is "pid N" for a process that may outlive a bound (the runner
# must leave none running). $CADENCOR_TEST_PROMPT is the sudo prompt of the dialect under test.
# Playing sudo, it is handed sudo's option first.
if [ "${1:-}" = -S ]; then shift; fi
record_one() { IFS= read -r line && printf '%s\n' "$line" >> "$CADENCOR_TEST_RECORD"; }
record_all() {
  while IFS= read -r line; do printf '%s\n' "$line" >> "$CADENCOR_TEST_RECORD"; done
}
# Like record_one for at most $1 seconds, the line recorded after the text $2.
record_within() {
  # shellcheck disable=SC2016  # expanded by the inner shell
  timeout "$1" sh -c 'IFS= read -r line && printf "%s%s\n" "$0" "$line" >> "$CADENCOR_TEST_RECORD"' "$2" || true
}
# A line written before the prompt was whole, recorded as "early LINE".
record_early() { record_within 0.3 'early '; }
prompt() { printf '%s' "$CADENCOR_TEST_PROMPT" >&2; }
note_pid() { printf 'pid %s\n' "$$" >> "$CADENCOR_TEST_RECORD"; }

case "$1" in
  # Like sudo asking for a password: the prompt, one line read, the end.
  prompt) prompt; record_one ;;
  # The prompt in two writes, apart: only the whole is a prompt.
  pieces)
    rest=${CADENCOR_TEST_PROMPT#???}
    printf '%s' "${CADENCOR_TEST_PROMPT%"$rest"}" >&2
    record_early
    printf '%s' "$rest" >&2
    record_one ;;
  # All of the prompt but its last character, then nothing: not a prompt.
  partial) printf '%s' "${CADENCOR_TEST_PROMPT%?}" >&2; note_pid; record_one ;;
  notice) printf 'Une remarque\n' >&2; prompt; record_one ;;
  # Silent for a second and a half before its prompt, as sudo while Touch ID waits.
  late-prompt) sleep 1.5; prompt; record_one ;;
  # sudo's complaint before any password was asked for: no refusal of one.
  sorry-first) printf 'Sorry, try again.\n' >&2; prompt; record_one ;;
  # Debian's sudo at an account's first use, before its first prompt.
  lecture)
    printf '\nWe trust you have received the usual lecture from the local System\n' >&2
    printf 'Administrator. It usually boils down to these three things:\n\n' >&2
    printf '    #1) Respect the privacy of others.\n    #2) Think before you type.\n' >&2
    printf '    #3) With great power comes great responsibility.\n\n' >&2
    record_early
    prompt
    record_one ;;
  # Prompts, takes the answer and then never says anything again until its input closes.
  silent) prompt; record_all ;;
  # Takes the answer and goes on for longer than any wait, its input closed or not.
  stuck) prompt; record_one; note_pid; exec sleep 20 ;;
  # Neither prompts nor ends.
  mute) note_pid; exec sleep 20 ;;
  # Takes the answer, closes its outputs and lives on.
  closes) prompt; record_one; note_pid; exec 1>&- 2>&-; exec sleep 20 ;;
  cr) prompt; record_one; printf 'Sorry, try again.\r\n' >&2; exit 0 ;;
  closed) exec 0<&-; prompt; sleep 1 ;;
  # Gives up on the password a moment after its prompt, as sudo does past a limit of its own.
  gives-up) prompt; sleep 0.3; printf 'sudo: timed out reading password\n' >&2; exit 1 ;;
  # Takes the answer, then fails with a line of sudo's own that the runner knows nothing of.
  sudo-error) prompt; record_one; printf 'sudo: unable to open /etc/sudoers: Permission denied\n' >&2; exit 1 ;;
  exit) exit "$2" ;;
  environment)
    tr '\0' '\n' < /proc/$$/cmdline >> "$CADENCOR_TEST_RECORD"
    tr '\0' '\n' < /proc/$$/environ >> "$CADENCOR_TEST_RECORD"
    prompt
    IFS= read -r line ;;
  # Commands run by the sudo stand-in: one like pmset, which reads nothing; one that reads a line
  # written after the password, if one comes within a second; one that fails; one that goes on
  # past every bound; and one that does not end when asked.
  accept) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD" ;;
  takes)
    printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD"
    record_within 1 '' ;;
  refuse) printf 'pmset: Must be run as root to modify settings\n' >&2; exit 1 ;;
  # A command whose own error output says what sudo says of a wrong password.
  sorry) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD"; printf 'Sorry, try again.\n' >&2 ;;
  slow) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD"; note_pid; exec sleep 30 ;;
  deaf) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD"; note_pid; trap '' TERM; exec sleep 30 ;;
  *) printf 'dialogue.sh: unknown mode %s\n' "$1" >&2; exit 2 ;;
esac
