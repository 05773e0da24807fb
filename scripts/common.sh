# Shared by ./run, ./test and the scripts: configure and build one build folder.
# Usage: kvx_build <build-dir> [cmake options...]
KVX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

kvx_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "${KVX_JOBS:-$n}"
}

kvx_build() {
    local dir="$1"; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$KVX_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    else
        cmake -S "$KVX_ROOT" -B "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$(kvx_jobs)"
}
