#!/bin/sh
# Runs the program with its trace on until it has started up and waits for the user, then
# stops it: however slow the machine, the check is made at the same point of the start. Fails
# when the program ends by itself first, or is not ready in two minutes.
#   run-until-ready.sh PROGRAM [ARGS...]
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
BRINDLEMAR_TRACE=1 "$@" 2>"$log" &
pid=$!

# Ended programs stay as zombies until waited for, and kill -0 still reaches those.
alive() { [ -r "/proc/$pid/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status"; }
fail() {
    echo "FAIL: $*" >&2
    cat "$log" >&2
    exit 1
}

polls=0
until grep -q "app: next windows ready" "$log"; do
    if ! alive; then
        status=0
        wait "$pid" || status=$?
        fail "the program ended with status $status before it was ready"
    fi
    polls=$((polls + 1))
    if [ "$polls" -gt 1200 ]; then
        kill "$pid"
        fail "the program was not ready after two minutes"
    fi
    sleep 0.1
done
alive || fail "the program ended right after it was ready"
kill "$pid"
wait "$pid" || true
