# Application resources: the logo and, rendered from its Markdown source at build
# time, the user manual. Both are compiled into an object library that every
# executable links, so their registration runs without Q_INIT_RESOURCE.

set(KORVANEL_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)
set(KORVANEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated-resources)
file(MAKE_DIRECTORY ${KORVANEL_GENERATED_DIR})

add_executable(render_manual ${CMAKE_SOURCE_DIR}/tools/render_manual.cpp)
target_link_libraries(render_manual PRIVATE Qt6::Gui Qt6::Svg)

set(KORVANEL_MANUAL_PDF ${KORVANEL_GENERATED_DIR}/Notice.pdf)
add_custom_command(
  OUTPUT ${KORVANEL_MANUAL_PDF}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:render_manual> ${KORVANEL_RESOURCE_DIR}/manual/Notice.md
          ${KORVANEL_RESOURCE_DIR}/AppLogo.svg ${KORVANEL_MANUAL_PDF}
  DEPENDS render_manual ${KORVANEL_RESOURCE_DIR}/manual/Notice.md ${KORVANEL_RESOURCE_DIR}/AppLogo.svg
  COMMENT "Rendering the user manual"
  VERBATIM)

# The generated manual gets a resource file of its own beside it.
set(KORVANEL_MANUAL_QRC ${KORVANEL_GENERATED_DIR}/notice.qrc)
file(WRITE ${KORVANEL_MANUAL_QRC}.in
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n"
  "    <file alias=\"Notice\">Notice.pdf</file>\n  </qresource>\n</RCC>\n")
configure_file(${KORVANEL_MANUAL_QRC}.in ${KORVANEL_MANUAL_QRC} COPYONLY)

set(KORVANEL_RCC_SOURCES)
foreach(pair "korvanel|${KORVANEL_RESOURCE_DIR}/korvanel.qrc|${KORVANEL_RESOURCE_DIR}/AppLogo.svg"
             "notice|${KORVANEL_MANUAL_QRC}|${KORVANEL_MANUAL_PDF}")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 qrc)
  list(GET parts 2 content)
  set(output ${KORVANEL_GENERATED_DIR}/qrc_${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND Qt6::rcc --name ${name} --output ${output} ${qrc}
    DEPENDS ${qrc} ${content}
    VERBATIM)
  list(APPEND KORVANEL_RCC_SOURCES ${output})
endforeach()

add_library(korvanel_resources OBJECT ${KORVANEL_RCC_SOURCES})
target_link_libraries(korvanel_resources PRIVATE Qt6::Core)
set_target_properties(korvanel_resources PROPERTIES AUTOMOC OFF AUTORCC OFF)

function(korvanel_add_resources target)
  target_link_libraries(${target} PRIVATE korvanel_resources)
endfunction()
