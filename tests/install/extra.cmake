# `make install` into a temporary prefix: the menu entry validates with
# desktop-file-validate and names the installed program and icon.
add_test(NAME InstallIntoAPrefix
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-install ${CMAKE_BINARY_DIR})
set_tests_properties(InstallIntoAPrefix PROPERTIES TIMEOUT 120)
