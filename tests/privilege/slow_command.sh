#!/bin/sh
# A command that goes on past every bound of the runner, run as root through the real sudo by the
# real-sudo test: it writes its process id into the file $1, then sleeps.
printf '%s\n' "$$" > "$1"
# The secure path holds the test folder alone.
exec /bin/sleep 60
