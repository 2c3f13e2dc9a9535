# Settings shared by every target of the project and of the platform stand-ins.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(GNUInstallDirs)

set(COREUTILS_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/exports.map)

# -Wformat=2: every printf-style call has a literal format, which the compiler checks
# against its arguments.
function(coreutils_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wformat=2)
    if(COREUTILS_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(coreutils_no_exceptions target)
    target_compile_options(${target} PRIVATE -fno-exceptions)
endfunction()

# Without unwind tables nothing unwinds through the library's code: an exception thrown
# below it (std::bad_alloc from an allocation) ends the process, instead of reaching a
# caller that catches it with the library's cleanups skipped. No sibling calls either, so
# that an operation forwarding to another library keeps its frame on the stack for the
# unwinder to stop at. Debuggers read the frames from the debug information.
function(coreutils_no_unwinding target)
    target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables -fno-unwind-tables
        -fno-optimize-sibling-calls)
endfunction()

# What distributions expect of a shipped binary: stack protection, checked libc calls and
# relocations resolved at load time. The checked calls need optimisation, so they are left
# to the builds that ship (the analysis builds optimise too, but run under sanitizers that
# want the plain calls).
function(coreutils_hardening target)
    target_compile_options(${target} PRIVATE -fstack-protector-strong
        $<$<CONFIG:Release,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
endfunction()

# A shared library of the project: versioned SONAME, no exceptions and no unwinding
# through it, only the project's own symbols exported (cmake/exports.map), and a search
# path relative to itself, so that the libraries installed side by side find each other
# from any prefix.
function(coreutils_configure_library target)
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        INSTALL_RPATH "$ORIGIN")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${COREUTILS_EXPORTS_MAP}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${COREUTILS_EXPORTS_MAP})
    coreutils_warnings(${target})
    coreutils_no_exceptions(${target})
    coreutils_no_unwinding(${target})
    coreutils_hardening(${target})
endfunction()

# Any other target of the project, executable or static library (tests, benchmarks,
# examples and their support code).
function(coreutils_configure_executable target)
    coreutils_warnings(${target})
    coreutils_no_exceptions(${target})
endfunction()
