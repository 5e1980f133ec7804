#!/bin/sh
# A pmset for the "Appliquer" benchmark that answers at once: "repeat" takes anything, and
# "-g sched" lists the sample schedule (a wake at 8:00 on weekdays, a shutdown at 23:30 every
# day), which a window opened on it sends back unchanged. Installed as "pmset" on the search path.
case "$1" in
  -g) printf 'Repeating power events:\n  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day\n' ;;
  [Rr]epeat) ;;
  *) exit 1 ;;
esac
