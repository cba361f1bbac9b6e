# What `cmake --install` puts beside the programs and the dialog library
# (whose own rules live with their targets): manual pages, shell completion,
# AppStream metadata.  The package is made from the same rules.

find_program(GZIP_PROGRAM gzip)

# Manual pages are written in roff by hand (man/); installed compressed, as
# Debian keeps them.
set(kartolo_man_pages kartolo.1 zcmtool.1)
foreach(page IN LISTS kartolo_man_pages)
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  if(GZIP_PROGRAM)
    set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${packed}
      DEPENDS ${source} VERBATIM)
    list(APPEND kartolo_packed_pages ${packed})
    install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${source} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
if(kartolo_packed_pages)
  add_custom_target(man_pages ALL DEPENDS ${kartolo_packed_pages})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/zcmtool.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zcmtool)

configure_file(${PROJECT_SOURCE_DIR}/data/kartolo.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/org.example.kartolo.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/org.example.kartolo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
