#!/usr/bin/env bash
# scripts/install-deps against fake apt-get, dpkg-query, sudo, id and sleep put
# first on PATH: how often the update is tried while the package lists' lock is
# held, how long it sleeps in between, what it says, whether it installs, and
# that apt-get runs non-interactive, through sudo too.
# The fake sleep returns at once, so the waiting costs no time. The fake id
# answers FAKE_UID (0 unless a row's environment sets it), so a row decides
# whether the script goes through sudo, whoever runs the test.
# Usage: install_deps_test.sh path/to/install-deps
set -uo pipefail
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
# FAKE_HELD update runs find the lists' lock held ("always": every one), then
# the update does FAKE_UPDATE (ok or fail).
echo " $* " >> "$FAKE_DIR/calls"
echo "${DEBIAN_FRONTEND-unset}" >> "$FAKE_DIR/frontends"
case " $* " in
*" update "*)
    n=$(( $(grep -c ' update ' "$FAKE_DIR/calls") ))
    if [ "$FAKE_HELD" = always ] || [ "$n" -le "$FAKE_HELD" ]; then
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
        echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
        exit 100
    fi
    if [ "$FAKE_UPDATE" = fail ]; then
        echo "E: The repository 'http://example.invalid bookworm Release' does not have a Release file." >&2
        exit 100
    fi ;;
esac
exit 0
FAKE
cat > "$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# Only "present" is installed.
[ "${!#}" = present ] && printf 'install ok installed' && exit 0
exit 1
FAKE
cat > "$work/bin/sudo" <<'FAKE'
#!/usr/bin/env bash
# Like sudo's env_reset: the command gets only PATH and what the fakes need.
echo "$*" >> "$FAKE_DIR/sudo"
exec env -i PATH="$PATH" FAKE_DIR="$FAKE_DIR" FAKE_HELD="$FAKE_HELD" FAKE_UPDATE="$FAKE_UPDATE" "$@"
FAKE
cat > "$work/bin/id" <<'FAKE'
#!/usr/bin/env bash
[ "$*" = -u ] || { echo "fake id answers only -u, not '$*'" >&2; exit 2; }
echo "${FAKE_UID:-0}"
FAKE
cat > "$work/bin/sleep" <<'FAKE'
#!/usr/bin/env bash
printf '%s ' "$1" >> "$FAKE_DIR/sleeps"
FAKE
chmod +x "$work/bin"/*

failures=0
# name | packages | held | update | environment | exit | updates | sleeps | output it must hold
cases=(
"free lock|present missing|0|ok|KORV_APT_OPTIONS=-o Dir::State::Lists=/scratch|0|1||Installing: missing"
"held thrice|missing|3|ok||0|4|5 5 5|Waiting up to 300 s (trying every 5 s) for the package lists' lock: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242"
"held past the default limit|missing|always|ok||1|61|$(printf '5 %.0s' {1..60})|still held after waiting 300 s (Could not get lock /var/lib/apt/lists/lock."
"held past a limit that is no multiple|missing|always|ok|KORV_APT_LOCK_WAIT=12 KORV_APT_LOCK_RETRY=5|1|4|5 5 2|still held after waiting 12 s"
"no wait allowed|missing|always|ok|KORV_APT_LOCK_WAIT=0|1|1||then run"
"other failure|missing|0|fail||100|1||does not have a Release file"
"other failure after waiting|missing|1|fail||100|2|5|does not have a Release file"
"nothing missing|present|0|ok||0|0||"
"retry of zero refused|missing|0|ok|KORV_APT_LOCK_RETRY=0|2|0||KORV_APT_LOCK_RETRY must be"
"retry of zeros refused|missing|0|ok|KORV_APT_LOCK_RETRY=00|2|0||KORV_APT_LOCK_RETRY must be"
"leading zeros are decimal|missing|always|ok|KORV_APT_LOCK_WAIT=08 KORV_APT_LOCK_RETRY=03|1|4|3 3 2|still held after waiting 8 s"
"leading zero on the retry|missing|2|ok|KORV_APT_LOCK_RETRY=09|0|3|9 9|Waiting up to 300 s (trying every 9 s)"
"through sudo|present missing|1|ok|FAKE_UID=1000|0|2|5|Installing: missing"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name packages held update environment want_exit want_updates want_sleeps want_text <<< "$row"
    dir="$work/case"
    rm -rf "$dir" && mkdir "$dir" && touch "$dir/calls" "$dir/sleeps" "$dir/frontends" "$dir/sudo"
    tr ' ' '\n' <<< "$packages" > "$dir/packages.txt"
    assignments=()
    if [[ "$environment" == KORV_APT_OPTIONS=* ]]; then
        assignments=("$environment")
    else
        read -ra assignments <<< "$environment"
    fi
    uid=0
    for a in "${assignments[@]}"; do [[ "$a" != FAKE_UID=* ]] || uid=${a#*=}; done
    env -u KORV_APT_OPTIONS -u KORV_APT_LOCK_WAIT -u KORV_APT_LOCK_RETRY -u DEBIAN_FRONTEND -u FAKE_UID \
        PATH="$work/bin:$PATH" FAKE_DIR="$dir" FAKE_HELD="$held" FAKE_UPDATE="$update" \
        "${assignments[@]}" bash "$script" "$dir/packages.txt" > "$dir/out" 2>&1
    got_exit=$?
    got_updates=$(grep -c ' update ' "$dir/calls")
    got_sleeps=$(cat "$dir/sleeps")
    got_sleeps=${got_sleeps% } want_sleeps=${want_sleeps% }
    problems=()
    [ "$got_exit" = "$want_exit" ] || problems+=("exit $got_exit, not $want_exit")
    [ "$got_updates" = "$want_updates" ] || problems+=("$got_updates updates, not $want_updates")
    [ "$got_sleeps" = "$want_sleeps" ] || problems+=("slept '$got_sleeps', not '$want_sleeps'")
    [ -z "$want_text" ] || grep -qF -- "$want_text" "$dir/out" || problems+=("no '$want_text'")
    # The wait is announced once, however often the update is tried.
    waits=$(grep -c '^Waiting' "$dir/out")
    want_waits=0
    [ -z "$want_sleeps" ] || want_waits=1
    [ "$waits" = "$want_waits" ] || problems+=("$waits wait lines, not $want_waits")
    # Installs only what is missing, only after an update that worked, and
    # waits for dpkg's lock when it does.
    installs=$(grep ' install ' "$dir/calls" || true)
    if [ "$want_exit" = 0 ] && [ "$want_updates" -gt 0 ]; then
        [[ "$installs" == *" -o DPkg::Lock::Timeout=300 install "*" missing " &&
            "$installs" != *present* ]] || problems+=("install ran as '$installs'")
    elif [ -n "$installs" ]; then
        problems+=("install ran as '$installs'")
    fi
    if [[ "$environment" == KORV_APT_OPTIONS=* ]]; then
        [ "$(grep -c -- "^ ${environment#*=} " "$dir/calls")" = 2 ] ||
            problems+=("the extra apt options missing from a run")
    fi
    # Every apt-get run is non-interactive, and goes through sudo unless root.
    runs=$(wc -l < "$dir/calls")
    frontends=$(sort -u "$dir/frontends")
    [ "$runs" = 0 ] || [ "$frontends" = noninteractive ] ||
        problems+=("apt-get saw DEBIAN_FRONTEND '${frontends//$'\n'/ }'")
    want_sudo=0
    [ "$uid" = 0 ] || want_sudo=$runs
    [ "$(wc -l < "$dir/sudo")" = "$want_sudo" ] ||
        problems+=("$(wc -l < "$dir/sudo") runs through sudo, not $want_sudo")
    if [ ${#problems[@]} -gt 0 ]; then
        failures=$((failures + 1))
        echo "FAILED: $name: $(IFS=';'; echo "${problems[*]}")"
        sed 's/^/    /' "$dir/out"
    else
        echo "ok: $name"
    fi
done
exit $(( failures > 0 ))
