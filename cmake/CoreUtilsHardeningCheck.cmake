# The test `hardening_flags`: every unit of the binaries the packages ship was compiled with
# the flags a shipped binary needs, as the debug information records them. Only GCC records
# them, and only a build with -g has the record; a sanitizer build links units of the
# sanitizer's runtime, compiled with its own flags, into each program. The flags are stated
# here again, apart from coreutils_hardening, so that one left out there fails.

set(required_flags -fstack-protector-strong -fstack-clash-protection)
if(COREUTILS_TARGET_X86_64)
    # As GCC records -fcf-protection: branch targets and returns both.
    list(APPEND required_flags -fcf-protection=full)
endif()

set(hardened_targets CoreUtils)
foreach(target IN ITEMS vesk_log vesk_idl vesk_audio_common vesk_policy velmora-audio-inspect)
    if(TARGET ${target})
        get_target_property(imported ${target} IMPORTED)
        if(NOT imported)
            list(APPEND hardened_targets ${target})
        endif()
    endif()
endforeach()

string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(compile_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ")
if(COREUTILS_BUILD_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND compile_flags MATCHES " -g[0-9]? "
   AND NOT compile_flags MATCHES " -fsanitize=")
    set(hardened_files)
    foreach(target IN LISTS hardened_targets)
        list(APPEND hardened_files $<TARGET_FILE:${target}>)
    endforeach()
    add_test(NAME hardening_flags
        COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} "-DFLAGS=${required_flags}"
            "-DFILES=${hardened_files}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckHardeningFlags.cmake)
    set_tests_properties(hardening_flags PROPERTIES LABELS hardening)
endif()
