# A helper that photographs the planning screen for a look by eye; not a test.
add_executable(planning_screenshots ${CMAKE_CURRENT_LIST_DIR}/screenshots.cpp)
target_link_libraries(planning_screenshots PRIVATE korvanel_planning Qt6::Test)
target_include_directories(planning_screenshots PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
if(COMMAND korvanel_add_resources)
  korvanel_add_resources(planning_screenshots)
endif()
