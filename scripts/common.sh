# Shared by ./run, ./test and the scripts: configure and build one build folder.
# Usage: kvx_build <build-dir> [cmake options...]
KVX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

kvx_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "${KVX_JOBS:-$n}"
}

# KVX_UNITY=ON compiles each target in batches of sources (much less CPU on a clean build;
# CI sets it). Off by default, so one changed product file rebuilds only itself (the test
# programs are always batched, see tests/CMakeLists.txt). KVX_TARGETS: build only these.
kvx_build() {
    local dir="$1"; shift
    local gen=()
    [ -f "$dir/build.ninja" ] || gen=(-G Ninja)
    cmake -S "$KVX_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_UNITY_BUILD="${KVX_UNITY:-OFF}" \
        -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 "$@" >/dev/null
    local targets=()
    [ -z "${KVX_TARGETS:-}" ] || targets=(--target ${KVX_TARGETS})
    cmake --build "$dir" -j "$(kvx_jobs)" "${targets[@]}"
}

# The JACK tests start their own dummy servers. A server killed earlier on this machine
# leaves its slot in JACK's shared registry, and the registry holds few servers: with no
# JACK server running, those leftovers are stale and are cleared (a killed server that
# its parent has not reaped yet runs nothing).
kvx_clear_stale_jack() {
    if [ -z "$(ps -eo stat=,comm= | awk '$2 == "jackd" && $1 !~ /^Z/')" ]; then
        rm -rf /dev/shm/jack-* /dev/shm/jack_* 2>/dev/null || true
    fi
}
