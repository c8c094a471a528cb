# Puts beside the installed Windows program the DLLs it loads and nothing more: the import
# tables of the executables in its folder and of its Qt plugins are read with objdump, every
# DLL they name is looked for in the given folders (Qt's, the compiler's runtime, zlib's) and
# copied into the program's folder, and the copies are read in turn, until no new name comes
# up. A DLL that none of the folders holds must be one that Windows itself provides; any other
# stops the installation, since a package without it would not start.
#
# Run at install time, after the executables and plugins are installed (install(CODE) sets
# these and includes this file):
#   LIRAS_DEPLOY_FOLDER       the program's folder below the installation prefix
#   LIRAS_DEPLOY_PLUGINS      the plugins installed there, relative to it
#   LIRAS_DEPLOY_SEARCH       folders to take DLLs from, in order of preference
#   LIRAS_DEPLOY_OBJDUMP      objdump for 64-bit Windows files
#   LIRAS_DEPLOY_STRIP        strip for them, used when the installation strips (as cpack's
#                             does): the compiler's runtime DLLs come with their debug data

# An install script runs under CMake's oldest rules; these are the project's (include() keeps
# them to this file).
cmake_policy(VERSION 3.22)

# What every Windows 10 and later has in its system folder, in lower case: the DLLs that Qt,
# the compiler's runtime and the program import from Windows. api-ms-win-* are sets of the
# system's own functions.
set(windows_dlls
    advapi32.dll authz.dll comdlg32.dll d3d9.dll d3d11.dll dwmapi.dll dwrite.dll dxgi.dll
    gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll
    setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll
    version.dll winmm.dll winspool.drv ws2_32.dll wtsapi32.dll)

cmake_path(SET folder NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${LIRAS_DEPLOY_FOLDER}")

# Windows finds DLLs whatever the case of their names; the folders here are on Linux, so every
# DLL in them is indexed by its lower-case name.
foreach(search_folder IN LISTS LIRAS_DEPLOY_SEARCH)
    file(GLOB candidates LIST_DIRECTORIES false "${search_folder}/*.dll" "${search_folder}/*.DLL")
    foreach(candidate IN LISTS candidates)
        cmake_path(GET candidate FILENAME name)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED "dll_${key}")
            set("dll_${key}" "${candidate}")
        endif()
    endforeach()
endforeach()

file(GLOB pending LIST_DIRECTORIES false "${folder}/*.exe")
foreach(file IN LISTS LIRAS_DEPLOY_PLUGINS)
    list(APPEND pending "${folder}/${file}")
endforeach()
set(handled)
while(pending)
    list(POP_FRONT pending current)
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND "${LIRAS_DEPLOY_STRIP}" "${current}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "Cannot strip ${current}")
        endif()
    endif()
    execute_process(COMMAND "${LIRAS_DEPLOY_OBJDUMP}" -p "${current}"
        OUTPUT_VARIABLE dump RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Cannot read the imports of ${current}: ${errors}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST handled)
            continue()
        endif()
        list(APPEND handled "${key}")
        if(DEFINED "dll_${key}")
            file(INSTALL "${dll_${key}}" DESTINATION "${folder}")
            cmake_path(GET dll_${key} FILENAME copied)
            list(APPEND pending "${folder}/${copied}")
        elseif(NOT key IN_LIST windows_dlls AND NOT key MATCHES "^api-ms-win-")
            message(FATAL_ERROR "${current} needs ${name}, which none of these folders holds: "
                "${LIRAS_DEPLOY_SEARCH}. Add the folder that has it, or, where Windows itself "
                "provides it, its name to the list in ${CMAKE_CURRENT_LIST_FILE}.")
        endif()
    endforeach()
endwhile()
