# cmake --install puts the program where a Linux desktop expects one: the
# executable and its starter under bin/, the shipped data (the built
# templates, demo companies and guides among it) under share/kx4700/data,
# the guides also under share/doc/kx4700, a desktop entry per program kind
# and the icon under share/applications and share/icons.

install(TARGETS kx4700 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/src/app/kx4700-open DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KX_DATA_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kx4700/data)
install(DIRECTORY ${KX_DATA_BUILD_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kx4700
  FILES_MATCHING PATTERN "*.pdf" PATTERN "*.md")
install(FILES ${KX_DATA_SOURCE_DIR}/icons/kx4700.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# One launcher per kind: its working folder under ~/KX4700 is named so that
# its first five letters start that kind.
set(KX_DESKTOP_KINDS
  "kirjanpito|KIRJANPITO|Kirjanpito|Kirjanpito: tilikartta, tositteet, tiliotteet, arvonlisävero ja raportit"
  "bookkeeping|BOOKKEEPING|Bookkeeping|Bookkeeping: chart of accounts, journal, VAT and reports"
  "myyntilaskutus|MYYNTILASKUT|Myyntilaskutus|Myyntilaskut, verkkolaskut ja suoritukset"
  "sopimuslaskutus|SOPIMUSLASKUT|Sopimuslaskutus|Sopimusten laskutus laskutusriveistä"
  "jasenrekisteri|JASENREKISTERI|Jäsenrekisteri|Jäsenet ja jäsenmaksujen laskutus"
  "vesilaskutus|VESILASKUT|Vesilaskutus|Vesimaksujen laskutus mittarilukemista"
  "kaukolampolaskutus|KAUKOLAMPO|Kaukolämpölaskutus|Kaukolämmön laskutus mittarilukemista"
  "vuokralaskutus|VUOKRALASKUT|Vuokralaskutus|Vuokralaisten vuokrien laskutus"
  "ostoreskontra|OSTOT|Ostoreskontra|Ostolaskut ja niiden maksaminen"
  "palkanlaskenta|PALKAT|Palkanlaskenta|Palkat, palkkalaskelmat, tulorekisteri ja TyEL"
  "invoicing|INVOICING|Invoicing|Invoices, customers, products and payments")
foreach(entry ${KX_DESKTOP_KINDS})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 id)
  list(GET fields 1 folder)
  list(GET fields 2 name)
  list(GET fields 3 comment)
  set(file ${CMAKE_BINARY_DIR}/desktop/fi.kx4700.${id}.desktop)
  file(WRITE ${file} "[Desktop Entry]
Type=Application
Name=${name}
GenericName=KX4700 ${name}
Comment=${comment}
Exec=kx4700-open ${folder}
Icon=kx4700
Terminal=false
Categories=Office;Finance;
")
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
