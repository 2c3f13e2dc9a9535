# The fuzz targets, each fuzz/<name>_fuzzer.cpp with its seeds in fuzz/corpus/<name> and
# its kept reproducers in fuzz/regressions/<name>.
set(COREUTILS_FUZZ_TARGETS device_address sink_metadata source_metadata flags microphone)

# The target's sources with the product and the real platform layers.
function(coreutils_fuzz_executable target name)
    add_executable(${target} ${PROJECT_SOURCE_DIR}/fuzz/${name}_fuzzer.cpp ${ARGN})
    coreutils_configure_executable(${target})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${target} PRIVATE CoreUtils vesk_policy vesk_log)
endfunction()
