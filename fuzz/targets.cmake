# The fuzz targets, each fuzz/<name>_fuzzer.cpp with its seeds in fuzz/corpus/<name> and
# its kept reproducers in fuzz/regressions/<name>.
set(COREUTILS_FUZZ_TARGETS device_address sink_metadata source_metadata flags microphone)

# The scriptable platform (linked ahead of the real one, which it hands calls to when not
# scripted) and the model of the operations that every target holds the product against.
function(coreutils_model_libraries)
    if(TARGET coreutils_model)
        return()
    endif()
    add_library(vesk_scripted_fake SHARED ${PROJECT_SOURCE_DIR}/tests/fakes/ScriptedPlatform.cpp)
    target_include_directories(vesk_scripted_fake PUBLIC ${PROJECT_SOURCE_DIR}/tests/fakes
        PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(vesk_scripted_fake PUBLIC vesk_audio_common vesk_policy PRIVATE ${CMAKE_DL_LIBS})
    coreutils_configure_executable(vesk_scripted_fake)

    add_library(coreutils_model STATIC ${PROJECT_SOURCE_DIR}/tests/model/Model.cpp)
    target_include_directories(coreutils_model PUBLIC ${PROJECT_SOURCE_DIR}/tests/model
        PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(coreutils_model PUBLIC CoreUtils PRIVATE vesk_policy vesk_log)
    coreutils_configure_executable(coreutils_model)
endfunction()

# The targets whose base operations the program interposes (fuzz/InterposedBase.h).
set(COREUTILS_FUZZ_INTERPOSING sink_metadata source_metadata)

# The target's sources with the product, the model and the platform layers.
function(coreutils_fuzz_executable target name)
    coreutils_model_libraries()
    add_executable(${target} ${PROJECT_SOURCE_DIR}/fuzz/${name}_fuzzer.cpp ${ARGN})
    if(name IN_LIST COREUTILS_FUZZ_INTERPOSING)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/InterposedBase.cpp)
        # The library's calls of the base operations reach the program's definitions.
        set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
        target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    endif()
    coreutils_configure_executable(${target})
    # The describer walks the tool's field list of each record (Fields.h).
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/tests/support
        ${PROJECT_SOURCE_DIR}/tools/velmora-audio-inspect/src)
    target_link_libraries(${target} PRIVATE vesk_scripted_fake coreutils_model CoreUtils vesk_policy vesk_log)
endfunction()
