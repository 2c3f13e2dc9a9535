# Shared by abi/check and abi/update: builds the shared libraries of the `abi` preset and
# describes each one with abidw.

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Every type of the public headers is described, reached by an exported function or not
# (the preset keeps unused types in the debug info; abi/public-types.abignore drops the
# rest). Locations are kept to file names and the build directory is left out, so that a
# description does not depend on where the tree was checked out. DT_NEEDED is left out
# because it follows the implementation (the linker drops unused libraries), not the ABI.
abidw_options=(--load-all-types --suppressions abi/public-types.abignore
    --no-corpus-path --no-comp-dir-path --short-locs --no-elf-needed --type-id-style hash)
# Also compare the types that no exported function reaches.
abidiff_options=(--non-reachable-types --suppressions abi/suppressions.abignore)

build_libraries() {
    for tool in abidw abidiff; do
        command -v "$tool" >/dev/null || { echo "$tool not found: install Debian's abigail-tools" >&2; exit 1; }
    done
    cmake --preset abi >/dev/null
    cmake --build --preset abi --parallel "${COREUTILS_BUILD_JOBS:-4}"
    mapfile -t shared_libraries <build/abi/shared-libraries.txt
}

# describe NAME PATH OUTPUT
describe() {
    abidw "${abidw_options[@]}" --out-file "$3" "$2"
    grep -q '<function-decl' "$3" || { echo "abidw found no debug info in $2" >&2; exit 1; }
}
