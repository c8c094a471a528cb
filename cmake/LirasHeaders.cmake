# Each library sees only the headers of the libraries it links. One include root for the
# whole tree would let a missing target_link_libraries compile anyway; instead every target
# gets a folder of its own in the build tree, holding links to its headers under their usual
# "folder/name.h" paths, so `#include "report/reportlayout.h"` resolves only for targets
# that link liras_report.

set(LIRAS_HEADER_ROOT ${PROJECT_BINARY_DIR}/include)

# liras_expose_headers(target): the target's own headers (the .h files among its sources)
# become visible to it and to whatever links it.
function(liras_expose_headers target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(root ${LIRAS_HEADER_ROOT}/${target})
    file(REMOVE_RECURSE ${root})
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE header)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        file(MAKE_DIRECTORY ${root}/${folder})
        file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC COPY_ON_ERROR)
    endforeach()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# liras_expose_folder(target folder): a whole source folder for code outside the libraries
# (test fixtures, fuzz helpers) that is included by path rather than linked piecemeal.
function(liras_expose_folder target folder)
    set(root ${LIRAS_HEADER_ROOT}/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC COPY_ON_ERROR)
    target_include_directories(${target} INTERFACE ${root})
endfunction()
