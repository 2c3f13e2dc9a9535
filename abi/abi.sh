# Shared by abi/check and abi/update: builds the shared libraries of the `abi` preset and
# describes each one with abidw.

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Every type is described, reached by an exported function or not (the preset keeps unused
# types in the debug info), except the private ones of the sources
# (abi/private-types.abignore). Locations are kept as paths from the top of the tree, which
# abidiff matches (abi/public-types.abignore), and the build directory is left out, so that
# a description does not depend on where the tree was checked out. DT_NEEDED is left out
# because it follows the implementation (the linker drops unused libraries), not the ABI.
abidw_options=(--load-all-types --suppressions abi/private-types.abignore
    --no-corpus-path --no-comp-dir-path --no-elf-needed --type-id-style hash)

# The two comparisons of abi/check, by name: every type that an exported function reaches,
# seen through whatever types lie between (standard containers included); and the types of
# the public headers that none reaches.
declare -A abidiff_options=(
    [reachable]="--suppressions abi/suppressions.abignore"
    [unreachable]="--non-reachable-types --suppressions abi/suppressions.abignore --suppressions abi/public-types.abignore"
)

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
