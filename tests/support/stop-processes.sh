# Sourced by the scripts that start an audio server, its clients and a display.
# stop_processes PID...: stops them last-started first, each given two seconds to end on SIGTERM
# before SIGKILL. A JACK client told to stop after its server is gone waits for that server for
# ever, so the clients go before the server they were started after.
stop_processes() {
    local i pid
    for ((i = $#; i > 0; i--)); do
        pid=${!i}
        kill "$pid" 2> /dev/null || continue
        for _ in $(seq 20); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2> /dev/null || true
    done
    wait "$@" 2> /dev/null || true
}
