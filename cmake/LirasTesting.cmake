# add_unittest(name SOURCES a.cpp ... LIBS lib ...)
# One Qt Test executable, registered with CTest, always run headless.

# The Windows build made on Linux runs its tests under Wine: CTest starts each through
# wine-run.sh (CMAKE_CROSSCOMPILING_EMULATOR), in a Wine prefix of the build's own that the
# wine_prefix fixture makes before the first test and whose server it stops after the last.
# Paths handed to a test are given as Wine sees them (drive Z: is the Linux root).
set(LIRAS_WINE_TESTS OFF)
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(LIRAS_WINE_TESTS ON)
    find_program(LIRAS_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    find_program(LIRAS_WINE wine64 wine)
    find_program(LIRAS_WINESERVER wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
    find_program(LIRAS_WINESERVER wineserver)
    if(NOT LIRAS_WINE OR NOT LIRAS_WINESERVER)
        message(FATAL_ERROR "Wine (wine64 and wineserver), which runs the Windows tests, was not found. "
            "Install it (Debian: the package wine) or configure with -DLIRAS_TESTS=OFF.")
    endif()
    set(LIRAS_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix)
    set(LIRAS_WINE_LOCALES ${PROJECT_BINARY_DIR}/locale)
    # The DLLs the tests load: Qt's, and the compiler's runtime and zlib beside the MinGW files.
    cmake_path(ABSOLUTE_PATH Qt6_DIR NORMALIZE OUTPUT_VARIABLE qt_cmake_dir)
    cmake_path(APPEND qt_cmake_dir ../../../bin OUTPUT_VARIABLE qt_bin)
    cmake_path(NORMAL_PATH qt_bin)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
        OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_path(GET libstdcxx_dll PARENT_PATH compiler_dlls)
    set(LIRAS_WINE_PATH "")
    foreach(folder ${qt_bin} ${compiler_dlls} /usr/x86_64-w64-mingw32/lib)
        string(REPLACE "/" "\\\\" windows_folder "Z:${folder}")
        string(APPEND LIRAS_WINE_PATH "${windows_folder};")
    endforeach()
    # Qt's offscreen platform on Windows reads fonts from one folder only, and Wine's prefix
    # has none for it: the faces the tests draw and measure with, linked from this system.
    set(LIRAS_WINE_FONTS ${PROJECT_BINARY_DIR}/fonts)
    file(MAKE_DIRECTORY ${LIRAS_WINE_FONTS})
    foreach(font liberation2/LiberationSans-Regular liberation2/LiberationSans-Bold
            liberation2/LiberationSans-Italic liberation2/LiberationSans-BoldItalic)
        cmake_path(GET font FILENAME font_name)
        file(CREATE_LINK /usr/share/fonts/truetype/${font}.ttf ${LIRAS_WINE_FONTS}/${font_name}.ttf SYMBOLIC)
    endforeach()
    foreach(font tahoma tahomabd)
        file(CREATE_LINK /usr/share/wine/fonts/${font}.ttf ${LIRAS_WINE_FONTS}/${font}.ttf SYMBOLIC)
    endforeach()
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
        @ONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh.in ${PROJECT_BINARY_DIR}/wine-prefix.sh
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
        @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
    add_test(NAME wine_prefix_start COMMAND ${PROJECT_BINARY_DIR}/wine-prefix.sh start)
    add_test(NAME wine_prefix_stop COMMAND ${PROJECT_BINARY_DIR}/wine-prefix.sh stop)
    set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
    set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine_prefix)
endif()

# liras_wine_test(name): a test run under Wine needs the prefix, and runs headless (Qt's offscreen
# platform needs no X server, and Wine none for it). Nothing elsewhere.
function(liras_wine_test name)
    if(LIRAS_WINE_TESTS)
        string(REPLACE "/" "\\" fonts "Z:${LIRAS_WINE_FONTS}")
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix
            ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;QT_QPA_FONTDIR=set:${fonts}")
    endif()
endfunction()

# liras_test_path(out path): the path as the tests see it: as it is, or under Wine on drive Z:.
function(liras_test_path out path)
    if(LIRAS_WINE_TESTS)
        set(path "Z:${path}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(add_unittest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE liras_options liras_test_support ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    liras_test_path(source_dir ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LIRAS_SOURCE_DIR=${source_dir}"
        TIMEOUT 300)
    liras_wine_test(${name})
    if(LIRAS_WINE_TESTS)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT LIRAS_QTEST_LOG=1)
    endif()
endfunction()
