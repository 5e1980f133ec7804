#!/bin/sh
# A child for the runner's tests, standing in for sudo or for the command it runs. The mode picks
# how it talks on standard error; each line it reads from standard input is appended to
# $CADENCOR_TEST_RECORD. $CADENCOR_TEST_PROMPT is this platform's sudo prompt.
record() {
  while IFS= read -r line; do printf '%s\n' "$line" >> "$CADENCOR_TEST_RECORD"; done
}
prompt() { printf '%s' "$CADENCOR_TEST_PROMPT" >&2; }

case "$1" in
  quiet) record ;;
  prompt) prompt; record ;;
  notice) printf 'Une remarque\n' >&2; record ;;
  cr)
    prompt
    IFS= read -r line && printf '%s\n' "$line" >> "$CADENCOR_TEST_RECORD"
    printf 'Sorry, try again.\r\n' >&2
    prompt
    record ;;
  closed) exec 0<&-; sleep 1 ;;
  exit) exit "$2" ;;
  environment)
    tr '\0' '\n' < /proc/$$/cmdline >> "$CADENCOR_TEST_RECORD"
    tr '\0' '\n' < /proc/$$/environ >> "$CADENCOR_TEST_RECORD"
    cat > /dev/null ;;
  accept) printf 'ran %s\n' "$*" >> "$CADENCOR_TEST_RECORD"; record ;;
  refuse) printf 'pmset: Must be run as root to modify settings\n' >&2; exit 1 ;;
  *) printf 'dialogue.sh: unknown mode %s\n' "$1" >&2; exit 2 ;;
esac
