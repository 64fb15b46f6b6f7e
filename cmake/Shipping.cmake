# Files that ship with the program lie beside its executable, in the build tree (so that a
# build runs as it is) and in an installation alike.
#
# The program directory of an installation is lib/larkspan under the prefix; bin/ holds
# links to its executables, so that the program still finds its shipped files beside itself.
include(GNUInstallDirs)
set(LARKSPAN_INSTALL_PROGRAM_DIR lib/larkspan)

# larkspan_ship(BASE dir FILES file...): copies each file beside the executable, keeping its
# path relative to BASE, and installs it in the program directory.
function(larkspan_ship)
    cmake_parse_arguments(ARG "" "BASE;TARGET" "FILES" ${ARGN})
    set(outputs)
    foreach(source ${ARG_FILES})
        file(RELATIVE_PATH name ${ARG_BASE} ${source})
        set(output ${LARKSPAN_RUNTIME_DIR}/${name})
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
            DEPENDS ${source} VERBATIM)
        list(APPEND outputs ${output})
        get_filename_component(subdirectory ${name} DIRECTORY)
        install(FILES ${source} DESTINATION ${LARKSPAN_INSTALL_PROGRAM_DIR}/${subdirectory})
    endforeach()
    add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
endfunction()

# larkspan_install_program(target...): installs executables in the program directory with a
# link in bin/.
function(larkspan_install_program)
    foreach(target ${ARGN})
        install(TARGETS ${target} RUNTIME DESTINATION ${LARKSPAN_INSTALL_PROGRAM_DIR})
        install(CODE "
            set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
            file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
            file(REMOVE \"\${link}\")
            file(CREATE_LINK ../${LARKSPAN_INSTALL_PROGRAM_DIR}/${target} \"\${link}\" SYMBOLIC)
            message(STATUS \"Installing: \${link}\")")
    endforeach()
endfunction()
