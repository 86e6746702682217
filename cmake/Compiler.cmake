# How every target of the project is compiled and linked.

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

add_compile_options(
    -Wall -Wextra -Werror -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
    # Designated initialisers leave most fields of a model at their defaults.
    -Wno-missing-field-initializers
    # Rounding must not depend on whether the processor fuses a multiplication with an addition.
    -ffp-contract=off
    -fno-semantic-interposition)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # When it optimises, g++ 12 reports these inside correct uses of std::string, std::vector and std::optional.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-Wno-restrict;-Wno-maybe-uninitialized;-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-array-bounds>")
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang and g++ name one of the templates in the fmt library apart, so clang has to instantiate its own.
    add_compile_options("SHELL:-include fmt/format.h")
endif()

if(ZENOP_SANITIZERS)
    add_compile_options(-fsanitize=${ZENOP_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZENOP_SANITIZERS})
else()
    add_link_options(LINKER:--no-undefined)
endif()

find_program(ZENOP_MOLD mold)
if(ZENOP_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# With paths made relative to the checkout, every clone and worktree hits the same cache entries.
find_program(ZENOP_CCACHE ccache)
if(ZENOP_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${ZENOP_CCACHE})
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
