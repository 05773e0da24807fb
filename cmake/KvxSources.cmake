# Source sorting: everything under src/ belongs to kvx_core, except
#   - src/app/                      -> the kvxpro3 program
#   - src/platform/registry/        -> kvx_registry (shared with prefwipe)
#   - src/widgets/, any */ui/ folder, src/platform/ui/qt/ -> kvx_ui
# The prompter interface itself (files directly in src/platform/ui/) stays in kvx_core.
function(kvx_sort_sources root out_core out_ui out_registry)
    file(GLOB_RECURSE _all CONFIGURE_DEPENDS
        RELATIVE ${root} ${root}/*.cpp ${root}/*.h)
    set(_core)
    set(_ui)
    set(_reg)
    foreach(f IN LISTS _all)
        if(f MATCHES "^app/")
            continue()
        elseif(f MATCHES "^platform/registry/")
            list(APPEND _reg ${root}/${f})
        elseif(f MATCHES "^platform/ui/[^/]+$")
            list(APPEND _core ${root}/${f})
        elseif(f MATCHES "^widgets/" OR f MATCHES "(^|/)ui/")
            list(APPEND _ui ${root}/${f})
        else()
            list(APPEND _core ${root}/${f})
        endif()
    endforeach()
    set(${out_core} ${_core} PARENT_SCOPE)
    set(${out_ui} ${_ui} PARENT_SCOPE)
    set(${out_registry} ${_reg} PARENT_SCOPE)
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
