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

# compare KIND OLD NEW: the two comparisons of abi/check.
#
# `reachable`: what abidiff sees from the exported functions, through whatever types lie
# between (a standard vector of legacy records, say).
#
# `public`: every type of the public headers on its own, however it is reached. abidiff does
# not look through a pointer held as an integer (the element slot of vesk_vec), nor through
# member functions, so a record reached only that way counts as reached but is never
# compared; marking every type unreachable in copies of both descriptions makes abidiff
# compare each one, and abi/public-types.abignore keeps it to those of the public headers.
compare() {
    local options=(--suppressions abi/suppressions.abignore) old=$2 new=$3
    if [[ $1 == public ]]; then
        options+=(--non-reachable-types --suppressions abi/public-types.abignore)
        old=build/abi/public/baseline-${2##*/}
        new=build/abi/public/current-${3##*/}
        mkdir -p build/abi/public
        every_type_unreachable "$2" >"$old"
        every_type_unreachable "$3" >"$new"
    fi
    abidiff "${options[@]}" "$old" "$new"
}

every_type_unreachable() {
    sed -E "s/ is-non-reachable='yes'//; s/<(class-decl|union-decl|enum-decl|typedef-decl) name=/<\1 is-non-reachable='yes' name=/" "$1"
}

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
