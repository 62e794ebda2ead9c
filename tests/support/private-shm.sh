# Sourced by the scripts that start a JACK server. JACK keeps a registry of at most eight servers
# in /dev/shm, and a server killed without its own clean-up leaves its entry behind until the
# registry is full. Where the system allows it (as root, as CI runs), the script re-runs itself
# in a private mount namespace with a fresh /dev/shm, so no leftover of any other run, and no
# JACK server of the user's, can get in its way.
if [[ -z "${QUILLBECK_PRIVATE_SHM:-}" ]] && unshare --mount --propagation private true 2> /dev/null; then
    export QUILLBECK_PRIVATE_SHM=1
    exec unshare --mount --propagation private bash -c 'mount -t tmpfs tmpfs /dev/shm && exec bash "$0" "$@"' "$0" "$@"
fi
