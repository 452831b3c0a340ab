# Files that the game opens from its own directory rather than from its resources: the default sound
# files (the settings dialog lets the user replace them by other files on disk) and the help file, in
# English and translated (the help window picks the one in the user's language).
# They are copied next to the velkaro executable in the build tree, so that a build runs as installed,
# and installed beside the installed binary.

set(VELKARO_PROGRAM_FILES
  ${CMAKE_CURRENT_LIST_DIR}/sounds/rolldice.wav
  ${CMAKE_CURRENT_LIST_DIR}/sounds/select.wav
  ${CMAKE_CURRENT_LIST_DIR}/sounds/unselect.wav
  ${CMAKE_CURRENT_LIST_DIR}/sounds/highscore.wav
  ${CMAKE_CURRENT_LIST_DIR}/sounds/yahtzee.wav
  ${CMAKE_CURRENT_LIST_DIR}/sounds/turn.wav
  ${CMAKE_CURRENT_LIST_DIR}/help/Velkaro.hlp
  ${CMAKE_CURRENT_LIST_DIR}/help/Velkaro_sv.hlp
  ${CMAKE_CURRENT_LIST_DIR}/help/Velkaro_de.hlp
)

set(copies)
foreach(file IN LISTS VELKARO_PROGRAM_FILES)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${file}
    COMMENT "Copying ${name} beside the program"
    VERBATIM)
  list(APPEND copies ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(velkaro_program_files ALL DEPENDS ${copies})

velkaro_install_beside_program(FILES ${VELKARO_PROGRAM_FILES})
