#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset, clang 14) and runs them one after the other.
#   fuzz/run.sh [--no-build] [SECONDS] [TARGET...]
# SECONDS per target (default 30); TARGETs default to every fuzz/<target>_fuzzer.cpp and the
# command-line tool's target, velmora_audio_inspect. --no-build runs the targets as built:
# CI builds them once and runs each as a test of its own, two at a time. New inputs go to
# build/fuzz-corpus/<target>, crashes to build/fuzz-corpus/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."

build=true
if [[ ${1:-} == --no-build ]]; then
    build=false
    shift
fi
seconds="${1:-30}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in fuzz/*_fuzzer.cpp; do
        name="${source##*/}"
        targets+=("${name%_fuzzer.cpp}")
    done
    targets+=(velmora_audio_inspect)
fi

if $build; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz
fi

run_one() {
    local name="$1" seconds="$2" inputs=()
    local work="build/fuzz-corpus/$name" binary="build/fuzz/fuzz/fuzz_$name" seeds="fuzz/corpus/$name"
    local dictionary=fuzz/coreutils.dict
    if [[ $name == velmora_audio_inspect ]]; then
        binary=build/fuzz/tools/velmora-audio-inspect/fuzz/fuzz_$name
        seeds=tools/velmora-audio-inspect/fuzz/corpus
        dictionary=tools/velmora-audio-inspect/fuzz/inspect.dict
    fi
    mkdir -p "$work"
    inputs=("$work" "$seeds")
    [[ -d "fuzz/regressions/$name" ]] && inputs+=("fuzz/regressions/$name")
    if "$binary" -max_total_time="$seconds" -print_final_stats=1 -dict="$dictionary" \
        -artifact_prefix="$work-" "${inputs[@]}" >"$work.log" 2>&1; then
        local runs rate
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work.log")
        echo "fuzz_$name: ${runs} executions in ${seconds} s, ${rate} exec/s"
    else
        echo "fuzz_$name FAILED; $work.log:"
        cat "$work.log"
        return 1
    fi
}

failed=0
for target in "${targets[@]}"; do
    run_one "$target" "$seconds" || failed=1
done
exit "$failed"
