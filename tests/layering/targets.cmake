# Writes <build>/layering/targets.txt: every target of the project as CMake itself resolved it, for
# the layering test. A "target" line (name, type, source folder) opens each target; below it one
# line per item: "file", "object", "source", "link" (LINK_LIBRARIES), "interface"
# (INTERFACE_LINK_LIBRARIES). Written at the end of the top folder, so every target is known.
function(qv_describe_targets)
    set(_text "")
    set(_words source link interface)
    set(_properties SOURCES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    set(_dirs ${CMAKE_SOURCE_DIR})
    while(_dirs)
        list(POP_FRONT _dirs _dir)
        get_property(_sub DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
        list(APPEND _dirs ${_sub})
        get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(t IN LISTS _targets)
            get_target_property(_type ${t} TYPE)
            if(_type STREQUAL "UTILITY")
                continue()
            endif()
            get_target_property(_source_dir ${t} SOURCE_DIR)
            string(APPEND _text "target\t${t}\t${_type}\t${_source_dir}\n")
            if(NOT _type STREQUAL "INTERFACE_LIBRARY")
                string(APPEND _text "file\t$<TARGET_FILE:${t}>\n"
                                    "object\t$<JOIN:$<TARGET_OBJECTS:${t}>,\nobject\t>\n")
            endif()
            # Evaluated in the target's own context, so $<LINK_ONLY:...> and conditions resolve.
            foreach(_word _property IN ZIP_LISTS _words _properties)
                string(APPEND _text "${_word}\t$<JOIN:$<TARGET_GENEX_EVAL:${t},$<TARGET_PROPERTY:${t},${_property}>>,\n${_word}\t>\n")
            endforeach()
        endforeach()
    endwhile()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layering/targets.txt CONTENT "${_text}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qv_describe_targets)
