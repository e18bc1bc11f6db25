# What `cmake --install` puts under its prefix, and the Debian package that
# holds the same files under /usr (`cpack -G DEB`, scripts/package.sh).

set(korvel_programs korvel korvel-diag korvshell korvshells linesort)
if(TARGET korv)
  list(APPEND korvel_programs korv)
endif()
install(TARGETS ${korvel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# One page per program; the two builds of the map program share a page, and
# so do the two harnesses.
set(man_dir ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/man/korvel.1 docs/man/korvshell.1 docs/man/linesort.1 DESTINATION ${man_dir})
install(FILES docs/man/korvel.1 DESTINATION ${man_dir} RENAME korvel-diag.1)
install(FILES docs/man/korvshell.1 DESTINATION ${man_dir} RENAME korvshells.1)
if(TARGET korv)
  install(FILES docs/man/korv.1 DESTINATION ${man_dir})
endif()

install(FILES data/matlpars.dat data/matlrefs.dat data/creep-tests.csv DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel)
install(FILES README.md COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "deformation-mechanism maps of crystalline materials")
set(CPACK_PACKAGE_DESCRIPTION "For one crystalline material at a time, korvel computes which deformation\n\
mechanism dominates over a plane of normalised shear stress against\n\
homologous temperature, and draws lines of constant strain rate across the\n\
fields, after Frost and Ashby's deformation-mechanism maps. With the data\n\
of 13 materials, the diagnostic build korvel-diag and the tools of the suite.")
set(CPACK_PACKAGE_CONTACT "korvel developers <korvel@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs open libchafa themselves when they first show a picture on a
# terminal, and Cairo, Pango and GObject when they first write a PDF or PNG
# figure, set in DejaVu Sans; dpkg-shlibdeps, which reads only what they are
# linked to, cannot see any of them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libchafa0 (>= 1.12), libcairo2 (>= 1.16), libpango-1.0-0 (>= 1.44), \
libpangocairo-1.0-0 (>= 1.44), libglib2.0-0, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The install and the package, checked as a user would meet them.
add_test(NAME install.tree
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
          "${korvel_programs}")
add_test(NAME install.man_pages COMMAND bash ${CMAKE_SOURCE_DIR}/tests/man_pages_test.sh ${CMAKE_SOURCE_DIR}/docs/man
          ${PROJECT_VERSION})
if(NOT KORVEL_SANITIZE)
  add_test(NAME install.debian_package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package_test.sh ${CMAKE_BINARY_DIR} "${korvel_programs}"
            ${PROJECT_VERSION})
  # Both install into the build folder's own staging area.
  set_tests_properties(install.tree install.debian_package PROPERTIES RESOURCE_LOCK build_install)
endif()
