# Source sorting: every file under src/ belongs to one floor library (src/README.md):
#   platform/ (but registry/ and ui/qt/)  -> kvx_platform     platform/registry/ -> kvx_registry
#   the record headers (record_headers.txt) -> kvx_records (headers only)
#   show/ -> kvx_show        media/ shell/ cuelist/ -> kvx_shell
#   comms/ cueedit/ midi/ triggers/ -> kvx_modules     audio/ -> kvx_audio   network/ -> kvx_network
#   widgets/ -> kvx_widgets  any */ui/ folder and platform/ui/qt/ -> kvx_ui
#   app/wiring/ -> kvx_wiring  app/ -> the kvxpro3 program
# The result is a list of "<floor>:<absolute path>" items.
function(kvx_sort_sources root out)
    file(GLOB_RECURSE _all CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.cpp ${root}/*.h)
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/record_headers.txt _records REGEX "^[^#]")
    set(_sorted)
    foreach(f IN LISTS _all)
        if(f MATCHES "^app/")
            continue()
        elseif(f IN_LIST _records)
            set(_floor records)
        elseif(f MATCHES "^platform/registry/")
            set(_floor registry)
        elseif(f MATCHES "^platform/ui/qt/")
            set(_floor ui)
        elseif(f MATCHES "^platform/")
            set(_floor platform) # the prompter interface in platform/ui/ included
        elseif(f MATCHES "(^|/)ui/")
            set(_floor ui)
        elseif(f MATCHES "^widgets/")
            set(_floor widgets)
        elseif(f MATCHES "^show/")
            set(_floor show)
        elseif(f MATCHES "^(media|shell|cuelist)/")
            set(_floor shell)
        elseif(f MATCHES "^(comms|cueedit|midi|triggers)/")
            set(_floor modules)
        elseif(f MATCHES "^audio/")
            set(_floor audio)
        elseif(f MATCHES "^network/")
            set(_floor network)
        else()
            message(FATAL_ERROR "src/${f}: no floor for this folder (cmake/KvxSources.cmake)")
        endif()
        list(APPEND _sorted "${_floor}:${root}/${f}")
    endforeach()
    set(${out} ${_sorted} PARENT_SCOPE)
endfunction()

# The files of one floor from the sorted list.
function(kvx_floor_sources sorted floor out)
    set(_files)
    foreach(item IN LISTS sorted)
        if(item MATCHES "^${floor}:(.*)$")
            list(APPEND _files ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} ${_files} PARENT_SCOPE)
endfunction()

# AUTOMOC does not notice a header added to a target of an existing build folder (its
# timestamp rule only depends on the headers it scanned last time). When the globbed
# source list changes, drop the timestamp so moc runs again.
function(kvx_autogen_tracks_sources target)
    get_target_property(_srcs ${target} SOURCES)
    string(REPLACE ";" "\n" _text "${_srcs}")
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(_old "")
    if(EXISTS ${_file})
        file(READ ${_file} _old)
    endif()
    if(NOT _old STREQUAL "${_text}\n")
        file(WRITE ${_file} "${_text}\n")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
