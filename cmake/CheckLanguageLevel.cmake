# Run by the tests coreutils_language_level and coreutils_c_header_language_levels: a file
# that includes HEADER must compile at each level the header supports, and below its minimum
# fail with the header's #error as its one error. Each level is compiled with -Wall -Wextra
# -Wpedantic -Werror, by each compiler given for its language, and the outcomes are printed as
# a table.
#
#   cmake -DHEADER=name -DINCLUDE_FLAG=-I|-isystem -DINCLUDE_DIRECTORIES=dir|dir...
#         [-DIMPLICIT_DIRECTORIES=dir|dir...] [-DC_COMPILERS=cc|cc...] [-DCXX_COMPILERS=c++|c++...]
#         -DWORK_DIR=dir -P CheckLanguageLevel.cmake
#
# A system include directory (-isystem, as /usr/include is) silences the header's warnings
# but not its #error. The compilers' own directories (IMPLICIT_DIRECTORIES, /usr/include for
# a platform installed there) are left out, as CMake leaves them out of a compile line: given
# again with -isystem they would break the standard library's #include_next.

cmake_minimum_required(VERSION 3.25)

# Per header: the levels below its minimum and the error they get, then the levels it supports.
if(HEADER STREQUAL "CoreUtils.h")
    set(cxx_message "CoreUtils.h needs C++17 or later")
    set(cxx_below c++11 c++14)
    set(cxx_supported c++17)
elseif(HEADER STREQUAL "coreutils_legacy_records.h")
    set(c_message "coreutils_legacy_records.h needs C99 or later")
    set(c_below c89 gnu89)
    set(c_supported c99 gnu99 c11 gnu11 c17)
    set(cxx_message "coreutils_legacy_records.h needs C++11 or later")
    set(cxx_below c++98 c++03)
    set(cxx_supported c++11 c++14 c++17 c++20)
else()
    message(FATAL_ERROR "no language levels known for the header \"${HEADER}\"")
endif()

string(REPLACE "|" ";" directories "${INCLUDE_DIRECTORIES}")
string(REPLACE "|" ";" implicit_directories "${IMPLICIT_DIRECTORIES}")
if(implicit_directories)
    list(REMOVE_ITEM directories ${implicit_directories})
endif()
set(flags -Wall -Wextra -Wpedantic -Werror)
foreach(directory IN LISTS directories)
    list(APPEND flags ${INCLUDE_FLAG} ${directory})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})

set(failures)
set(table)
foreach(language IN ITEMS c cxx)
    string(TOUPPER ${language} upper)
    string(REPLACE "|" ";" compilers "${${upper}_COMPILERS}")
    set(source ${WORK_DIR}/includes_header.${language})
    # Something of its own, as C wants of a translation unit, and nothing of the header's,
    # which would add errors of its own below the minimum.
    file(WRITE ${source} "#include <${HEADER}>\n\nint main(void) { return 0; }\n")
    foreach(compiler IN LISTS compilers)
        get_filename_component(compiler_name ${compiler} NAME)
        foreach(level IN LISTS ${language}_below ${language}_supported)
            execute_process(COMMAND ${compiler} -std=${level} -fsyntax-only ${flags} ${source}
                RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_VARIABLE output)
            string(REGEX MATCHALL "error:" errors "${output}")
            list(LENGTH errors error_count)
            if(level IN_LIST ${language}_below)
                string(FIND "${output}" "${${language}_message}" found)
                if(status EQUAL 0 OR found EQUAL -1 OR NOT error_count EQUAL 1)
                    list(APPEND failures "${compiler_name} -std=${level}: expected the one error \"${${language}_message}\", got status ${status}:\n${output}")
                endif()
                set(outcome "the #error")
            else()
                if(NOT status EQUAL 0)
                    list(APPEND failures "${compiler_name} -std=${level}: expected no error, got status ${status}:\n${output}")
                endif()
                set(outcome "compiles")
            endif()
            string(APPEND table "${compiler_name} -std=${level}: expected ${outcome}, status ${status}, ${error_count} error(s)\n")
        endforeach()
    endforeach()
endforeach()
message(STATUS "${HEADER}:\n${table}")
if(failures)
    string(JOIN "\n" failures ${failures})
    message(FATAL_ERROR "${failures}")
endif()
