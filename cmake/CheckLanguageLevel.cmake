# Run by the test coreutils_language_level: a file that includes CoreUtils.h, its directories
# given as system include directories (as /usr/include is, where warnings are silent), must
# fail below C++17 with the header's #error as its one error, and compile at C++17.
#
#   cmake -DCXX=compiler -DINCLUDE_DIRECTORIES=dir|dir... [-DIMPLICIT_DIRECTORIES=dir|dir...]
#         -DWORK_DIR=dir -P CheckLanguageLevel.cmake
#
# The compiler's own directories (IMPLICIT_DIRECTORIES, /usr/include for a platform
# installed there) are left out, as CMake leaves them out of a compile line: given again
# with -isystem they would break the standard library's #include_next.

set(message "CoreUtils.h needs C++17 or later")
string(REPLACE "|" ";" directories "${INCLUDE_DIRECTORIES}")
string(REPLACE "|" ";" implicit_directories "${IMPLICIT_DIRECTORIES}")
if(implicit_directories)
    list(REMOVE_ITEM directories ${implicit_directories})
endif()
set(flags)
foreach(directory IN LISTS directories)
    list(APPEND flags -isystem ${directory})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
set(source ${WORK_DIR}/includes_core_utils.cpp)
file(WRITE ${source} "#include <CoreUtils.h>\n")

foreach(level IN ITEMS 11 14 17)
    execute_process(COMMAND ${CXX} -std=c++${level} -fsyntax-only ${flags} ${source}
        RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_VARIABLE output)
    string(FIND "${output}" "${message}" found)
    string(REGEX MATCHALL "error:" errors "${output}")
    list(LENGTH errors error_count)
    if(level LESS 17)
        if(status EQUAL 0 OR found EQUAL -1 OR NOT error_count EQUAL 1)
            message(FATAL_ERROR "-std=c++${level}: expected the one error \"${message}\", got status ${status}:\n${output}")
        endif()
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "-std=c++${level}: expected no error, got status ${status}:\n${output}")
    endif()
    message(STATUS "-std=c++${level}: status ${status}, ${error_count} error(s)")
endforeach()
