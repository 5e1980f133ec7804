#!/bin/sh
# A child for the runner's tests, standing in for sudo or for the command it runs. The mode picks
# how it talks on standard error; each line it reads from standard input is appended to
# $CADENCOR_TEST_RECORD. $CADENCOR_TEST_PROMPT is the sudo prompt of the dialect under test.
record_one() { IFS= read -r line && printf '%s\n' "$line" >> "$CADENCOR_TEST_RECORD"; }
record_all() {
  while IFS= read -r line; do printf '%s\n' "$line" >> "$CADENCOR_TEST_RECORD"; done
}
prompt() { printf '%s' "$CADENCOR_TEST_PROMPT" >&2; }

case "$1" in
  # Like sudo with cached credentials: the line goes to a command that reads it and ends.
  quiet) record_one ;;
  prompt) prompt; record_one ;;
  notice) printf 'Une remarque\n' >&2; record_one ;;
  # Prompts, takes the answer and then never says anything again until its input closes.
  silent) prompt; record_all ;;
  # Takes the answer and goes on for longer than any wait, its input closed or not.
  stuck) prompt; record_one; exec sleep 20 ;;
  cr)
    prompt
    record_one
    printf 'Sorry, try again.\r\n' >&2
    prompt
    record_all ;;
  closed) exec 0<&-; sleep 1 ;;
  exit) exit "$2" ;;
  environment)
    tr '\0' '\n' < /proc/$$/cmdline >> "$CADENCOR_TEST_RECORD"
    tr '\0' '\n' < /proc/$$/environ >> "$CADENCOR_TEST_RECORD"
    IFS= read -r line ;;
  # Commands run by the sudo stand-in: one like pmset, which reads nothing, and one that reads
  # the line written after the password.
  accept) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD" ;;
  takes) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD"; record_one ;;
  refuse) printf 'pmset: Must be run as root to modify settings\n' >&2; exit 1 ;;
  *) printf 'dialogue.sh: unknown mode %s\n' "$1" >&2; exit 2 ;;
esac
