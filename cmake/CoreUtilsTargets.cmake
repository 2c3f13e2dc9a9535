# Settings shared by every target of the project.

function(coreutils_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(COREUTILS_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(coreutils_no_exceptions target)
    target_compile_options(${target} PRIVATE -fno-exceptions)
endfunction()

# A shared library of the project: versioned SONAME, no exceptions, an export macro
# switched to "exporting" by `building_define`, and only the project's own symbols exported
# (cmake/exports.map).
function(coreutils_configure_library target building_define)
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    target_compile_definitions(${target} PRIVATE ${building_define})
    target_link_options(${target} PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    coreutils_warnings(${target})
    coreutils_no_exceptions(${target})
endfunction()

# An executable of the project (tests, benchmarks, examples).
function(coreutils_configure_executable target)
    coreutils_warnings(${target})
    coreutils_no_exceptions(${target})
endfunction()
