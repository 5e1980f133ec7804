#!/bin/sh
# Sets up (up) or takes down (down) what the real-sudo test needs, as root, idempotently:
# a throwaway account whose password is read from standard input, and a sudoers rule that lets
# it run only the pmset stand-in, found as "pmset" on its secure path, with its password, or
# without one for "pmset Repeat cancel" alone (as under a NOPASSWD rule); and, with its password,
# slow_command.sh from beside this script, as "slow_command". sudo waits 3 s for its password
# (passwd_timeout, in minutes). A second account, with the same password, has no rule at all:
# an account that is not an administrator.
#   real_sudo_account.sh up PMSET_STANDIN CLIENT < password
#   real_sudo_account.sh down
set -eu
account=cadencor-test
plain=cadencor-norule
folder=/usr/local/libexec/cadencor-test
rule=/etc/sudoers.d/cadencor-test

case "$1" in
  up)
    id "$account" >/dev/null 2>&1 || useradd -m -s /bin/sh "$account"
    id "$plain" >/dev/null 2>&1 || useradd -m -s /bin/sh "$plain"
    IFS= read -r password
    printf '%s:%s\n%s:%s\n' "$account" "$password" "$plain" "$password" | chpasswd
    mkdir -p "$folder"
    install -m 755 "$2" "$folder/pmset"
    install -m 755 "$3" "$folder/real_sudo_client"
    install -m 755 "$(dirname "$0")/slow_command.sh" "$folder/slow_command"
    draft=$(mktemp)
    cat > "$draft" <<RULE
Defaults:$account lecture=never, timestamp_timeout=0, passwd_timeout=0.05, secure_path="$folder"
Defaults:$plain lecture=never, timestamp_timeout=0
Defaults:$account env_keep += "CADENCOR_PMSET_STATE CADENCOR_PMSET_LOG CADENCOR_SYSTEM_ROOT"
$account ALL=(root) $folder/pmset
$account ALL=(root) NOPASSWD: $folder/pmset Repeat cancel
$account ALL=(root) $folder/slow_command
RULE
    visudo -cqf "$draft"
    install -m 440 "$draft" "$rule"
    rm -f "$draft"
    ;;
  down)
    # The rule goes and the password is locked, so nothing stays open between runs.
    rm -f "$rule"
    for name in "$account" "$plain"; do
      if id "$name" >/dev/null 2>&1; then usermod -L "$name"; fi
    done
    ;;
  *)
    echo "usage: $0 up PMSET_STANDIN CLIENT < password | down" >&2
    exit 2
    ;;
esac
