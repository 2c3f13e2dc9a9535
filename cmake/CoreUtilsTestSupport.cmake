# The log capture and the allocation counter (tests/support), shared by the product's
# tests, the benchmarks and the platform's tests, whichever of them are built; and the main
# of every GoogleTest program, under which a test that leaves a block allocated fails.

set(COREUTILS_TEST_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/support)

option(COREUTILS_UNITY_TESTS
    "Compile each test and benchmark program as one source (GoogleTest's headers and templates once)" ON)

# A test or benchmark program compiled as one source: its sources share GoogleTest's headers
# and template instances, which takes their compile time to some two fifths. The names at
# file scope of a program's sources must therefore differ. Off, each source compiles alone,
# as clang-tidy reads them.
function(coreutils_unity_program target)
    if(COREUTILS_UNITY_TESTS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
endfunction()

function(coreutils_test_support_library)
    add_library(coreutils_test_support STATIC
        ${COREUTILS_TEST_SUPPORT_DIR}/AllocationCounter.cpp
        ${COREUTILS_TEST_SUPPORT_DIR}/LogCapture.cpp
    )
    target_include_directories(coreutils_test_support PUBLIC ${COREUTILS_TEST_SUPPORT_DIR})
    target_link_libraries(coreutils_test_support PUBLIC vesk_log)
    coreutils_configure_executable(coreutils_test_support)
endfunction()

# Needs GTest found first.
function(coreutils_test_main_library)
    add_library(coreutils_test_main STATIC ${COREUTILS_TEST_SUPPORT_DIR}/TestMain.cpp)
    target_link_libraries(coreutils_test_main PUBLIC coreutils_test_support GTest::gtest)
    coreutils_configure_executable(coreutils_test_main)
endfunction()
