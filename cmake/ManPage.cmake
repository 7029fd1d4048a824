# SPDX-License-Identifier: MIT
# Manual pages: written by hand in resources/man/, the project's version filled in, installed
# compressed as Debian wants them (gzip -9n: best, and no name or time stamp, so the same page
# gives the same bytes).
include(GNUInstallDirs)

function(voduvi_install_man_page page)
    set(source ${PROJECT_SOURCE_DIR}/resources/man/${page})
    set(filled ${PROJECT_BINARY_DIR}/man/${page})
    configure_file(${source} ${filled} @ONLY)
    add_custom_command(
        OUTPUT ${filled}.gz
        COMMAND gzip -9nkf ${filled}
        DEPENDS ${filled}
        VERBATIM)
    string(REPLACE "." "_" target voduvi_man_${page})
    add_custom_target(${target} ALL DEPENDS ${filled}.gz)
    install(FILES ${filled}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
