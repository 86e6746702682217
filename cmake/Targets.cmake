# The few functions that the folders' CMakeLists.txt files are written in.

include(GNUInstallDirs)
include(GoogleTest)

# zenop_add_folders([FOLDER...])
# Adds the named folders in their order, or else every sub-folder, as far as they have a CMakeLists.txt.
function(zenop_add_folders)
    set(patterns ${ARGN})
    if(NOT patterns)
        set(patterns *)
    endif()
    foreach(pattern IN LISTS patterns)
        file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${pattern}/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            if(ZENOP_WITH_QT OR NOT folder MATCHES "^(Velumo|Gallery)$")
                add_subdirectory(${folder})
            endif()
        endforeach()
    endforeach()
endfunction()

# zenop_add_library(NAME [SOURCE...])
# An installed shared library. Every header below the current folder is public, except those in an Internal folder.
function(zenop_add_library name)
    add_library(${name} SHARED ${ARGN})
    add_library(Zenop::${name} ALIAS ${name})
    target_compile_features(${name} PUBLIC cxx_std_23)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    set_target_properties(${name} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        INSTALL_RPATH $ORIGIN)
    # What a static library brings in stays inside, so that a host may link its own version of it.
    target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL)

    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    install(TARGETS ${name} EXPORT ZenopTargets)
    install(DIRECTORY ./ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder}
        FILES_MATCHING PATTERN *.h PATTERN Internal EXCLUDE PATTERN Resources EXCLUDE)
    set_property(GLOBAL APPEND PROPERTY ZENOP_LIBRARIES ${name})
endfunction()

# zenop_embed(TARGET FILE NAME)
# Compiles FILE in: `#include <NAME.inc>` in a source of TARGET gives its bytes as a string literal.
function(zenop_embed target file name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} digits HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${digits}")
    set(folder ${PROJECT_BINARY_DIR}/embedded/${target})
    file(CONFIGURE OUTPUT ${folder}/${name}.inc CONTENT "\"@escaped@\"\n" @ONLY)
    target_include_directories(${target} PRIVATE ${folder})
endfunction()

# zenop_add_test(NAME SOURCES file... [LIBRARIES library...] [ENVIRONMENT name=value...] [LAUNCHER word...])
# A test program. CTest runs each of its cases in a process of its own, as NAME.Suite.Case.
function(zenop_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;ENVIRONMENT;LAUNCHER")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE TestSupport ${arg_LIBRARIES})
    if(arg_ENVIRONMENT OR arg_LAUNCHER)
        set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${arg_ENVIRONMENT} ${arg_LAUNCHER})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 180)
endfunction()

# zenop_add_benchmark(NAME SOURCES file... [LIBRARIES library...])
# A program of measured ratios, which `./dev bench` runs.
function(zenop_add_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE BenchmarkSupport ${arg_LIBRARIES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
    add_dependencies(benchmarks ${name})
endfunction()
