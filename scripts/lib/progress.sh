# Progress for the long steps of the set-up scripts (sourced, bash).
#
# On a terminal a step shows one line that updates in place; anywhere else (CI's log, a pipe) it
# writes a few plain lines: when a step starts, every tenth of the way, and when it ends.
# Nothing that went wrong is hidden: a compiler's or apt's messages pass through whole.

if [ -t 1 ]; then progress_tty=1; else progress_tty=0; fi

progress_now() { date +%s; }

# "42s", "3m 07s"
progress_duration() {
    local s=$1
    if [ "$s" -lt 60 ]; then printf '%ds' "$s"; else printf '%dm %02ds' $((s / 60)) $((s % 60)); fi
}

# The status line: in place on a terminal (cut to its width), else a plain line when `plain` is 1.
progress_status() {
    local text=$1 plain=${2:-1}
    if [ "$progress_tty" = 1 ]; then
        local width=${COLUMNS:-$(tput cols 2>/dev/null || echo 80)}
        printf '\r\033[K%s' "${text:0:$((width - 1))}"
    elif [ "$plain" = 1 ]; then
        printf '%s\n' "$text"
    fi
}

# A line that must be read whole (an error, a warning): it ends the status line first.
progress_say() {
    # On a terminal the line may hold a status line, from this shell or a pipeline's.
    if [ "$progress_tty" = 1 ]; then
        printf '\r\033[K'
    fi
    printf '%s\n' "$1"
}

# The status line's last state stays on screen, ended.
progress_end() {
    progress_say "$1"
}

# Runs a command as a named phase and says how long it took:
#   progress_phase "native build" scripts/build
progress_phase() {
    local name=$1 start status
    shift
    start=$(progress_now)
    progress_say "== $name"
    set +e
    "$@"
    status=$?
    set -e
    local took
    took=$(progress_duration $(($(progress_now) - start)))
    if [ "$status" -eq 0 ]; then
        progress_say "== $name: done in $took"
    else
        progress_say "== $name: FAILED after $took (exit $status)"
    fi
    return "$status"
}

# `cmake --build DIR ARGS…` with its progress shown (build-progress); the whole output goes to
# DIR/build-output.log. A failed build's compiler messages are already on screen; what its tools
# said on their output is shown after them.
progress_cmake_build() {
    local dir=$1 here status
    shift
    here="$(dirname "${BASH_SOURCE[0]}")"
    set +e
    (
        cmake --build "$dir" "$@" 2>&1 >&3 3>&- | sed -u $'s/^/\x1e/' >&3 3>&-
        exit "${PIPESTATUS[0]}"
    ) 3>&1 | "$here/build-progress" "$dir" "$dir/build-output.log"
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
        if grep -qv '^Consolidate compiler generated dependencies' "$dir/build-output.log.quiet"; then
            echo "build: the build's other output, last lines:" >&2
            grep -v '^Consolidate compiler generated dependencies' "$dir/build-output.log.quiet" |
                tail -n 20 >&2
        fi
        echo "build: FAILED (exit $status); all of it is in $dir/build-output.log" >&2
    fi
    return "$status"
}
