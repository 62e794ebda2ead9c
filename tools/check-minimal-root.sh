#!/usr/bin/env bash
# Proves that the README's two commands set everything up on a minimal Debian 12: builds a
# minbase root with debootstrap, copies this checkout into it and runs, inside with chroot,
#   bash tools/run-tests.sh                     (must pass)
#   bash tools/run-app.sh under xvfb-run        (the app must build, start and keep running)
# Needs root and Debian's package mirror. Not part of the test run: it builds everything from
# nothing (about 25 minutes on two cores).
#
#   bash tools/check-minimal-root.sh [folder for the root, default /tmp/quillbeck-minimal-root]
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-/tmp/quillbeck-minimal-root}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

[[ $(id -u) -eq 0 ]] || { echo "run as root" >&2; exit 2; }
command -v debootstrap > /dev/null || { apt-get update -qq; apt-get install -y -qq --no-install-recommends debootstrap; }

mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2> /dev/null || true; done
}
trap cleanup EXIT

if [[ ! -x "$root/usr/bin/apt-get" ]]; then
    rm -rf "$root"
    debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

for fs in proc sys dev dev/pts dev/shm; do
    mkdir -p "$root/$fs"
    mount --bind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
done

# A copy of the tracked files only, as a fresh clone has them.
rm -rf "$root/work/quillbeck"
mkdir -p "$root/work/quillbeck"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$root/work/quillbeck"

start=$(date +%s)
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    bash -c 'cd /work/quillbeck && bash tools/run-tests.sh'
tests_done=$(date +%s)

# The app: built and started under a virtual display; it must still be running after 20 s.
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    bash -c 'cd /work/quillbeck && timeout 20 xvfb-run -a bash tools/run-app.sh' || status=$?
if [[ $status -ne 124 ]]; then
    echo "FAIL: the app exited with status $status instead of running" >&2
    exit 1
fi

echo "minimal root: tests passed in $((tests_done - start)) s; the app started and kept running"
