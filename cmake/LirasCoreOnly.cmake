# The headless core builds on Qt Core alone, so that a batch run or another front end needs
# nothing of Qt's windowing. A library of it that came to reach Qt Gui or Widgets through any
# of its links would still compile and link everywhere; this check makes it fail at once.

# liras_require_qt_core_only(target ...): stops the configure step when one of the targets
# reaches Qt Gui or Qt Widgets through the links it passes on (for a static library, all).
function(liras_require_qt_core_only)
    foreach(target IN LISTS ARGN)
        set(pending ${target})
        set(seen "")
        while(pending)
            list(POP_FRONT pending current)
            if(current IN_LIST seen OR NOT TARGET ${current})
                continue()
            endif()
            list(APPEND seen ${current})
            if(current MATCHES "^Qt6?::(Gui|Widgets)$")
                message(FATAL_ERROR "${target} reaches ${current}; the headless core links Qt Core only")
            endif()
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
            if(NOT links)
                continue()
            endif()
            foreach(link IN LISTS links)
                # A static library's private links come as $<LINK_ONLY:name>.
                string(REGEX REPLACE "^\\$<LINK_ONLY:([^>]+)>$" "\\1" link "${link}")
                if(NOT link MATCHES "\\$<")
                    list(APPEND pending ${link})
                endif()
            endforeach()
        endwhile()
    endforeach()
endfunction()
