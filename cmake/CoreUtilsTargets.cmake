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

# Unwind tables, so that debuggers and backtrace() walk through the library's frames (a
# crash in a log sink, an allocation that fails inside an operation), with or without the
# debug information. Exceptions would unwind through them too, skipping the cleanups that
# code built without exception support lacks: the frames that must end the process instead
# are compiled apart, see coreutils_terminating_frames.
function(coreutils_unwind_tables target)
    target_compile_options(${target} PRIVATE -funwind-tables -fasynchronous-unwind-tables)
endfunction()

# The sources of a library's noexcept frames that an exception from below must not pass (the
# operations, the log's call of a sink), compiled with exception support for their exception
# tables alone: those end the process (std::terminate) at that frame before anything is
# unwound, so a core dump holds the whole stack. They throw and catch nothing.
function(coreutils_terminating_frames)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fexceptions)
endfunction()

# Code generation of coreutils_hardening beyond the stack guard, which the benchmarks'
# floors take too, so that their ratios leave its cost out. Stack clash protection probes
# every page of a large frame, so that no allocation steps over the guard page. Control
# flow protection (x86-64 alone) marks indirect branch targets and checks returns; only
# its code is kept, as Debian 12's startup objects lack the property note the linker wants.
set(COREUTILS_TARGET_X86_64 FALSE)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(COREUTILS_TARGET_X86_64 TRUE)
endif()
set(COREUTILS_HARDENED_CODE_FLAGS -fstack-clash-protection)
if(COREUTILS_TARGET_X86_64)
    list(APPEND COREUTILS_HARDENED_CODE_FLAGS -fcf-protection)
endif()

# What distributions expect of a shipped binary: stack protection, checked libc calls and
# relocations resolved at load time. The checked calls need optimisation, so they are left
# to the builds that ship (the analysis builds optimise too, but run under sanitizers that
# want the plain calls).
function(coreutils_hardening target)
    target_compile_options(${target} PRIVATE -fstack-protector-strong ${COREUTILS_HARDENED_CODE_FLAGS}
        $<$<CONFIG:Release,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
endfunction()

# A shared library of the project: versioned SONAME, no exceptions but unwind tables, only
# the project's own symbols exported, and a search path relative to itself, so that the
# libraries installed side by side find each other from any prefix.
#
#   coreutils_configure_library(TARGET [VERSION_SCRIPT file])
#
# VERSION_SCRIPT: the linker's version script, by default cmake/exports.map, which leaves
# the symbols unversioned.
function(coreutils_configure_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION_SCRIPT" "")
    set(script ${COREUTILS_EXPORTS_MAP})
    if(arg_VERSION_SCRIPT)
        set(script ${arg_VERSION_SCRIPT})
    endif()
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        INSTALL_RPATH "$ORIGIN")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    coreutils_warnings(${target})
    coreutils_no_exceptions(${target})
    coreutils_unwind_tables(${target})
    coreutils_hardening(${target})
endfunction()

# Any other target of the project, executable or static library (tests, benchmarks,
# examples and their support code).
function(coreutils_configure_executable target)
    coreutils_warnings(${target})
    coreutils_no_exceptions(${target})
endfunction()
