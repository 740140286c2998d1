# A helper that photographs the windows for a look by eye; not a test.
add_executable(app_screenshots ${CMAKE_CURRENT_LIST_DIR}/screenshots.cpp)
target_link_libraries(app_screenshots PRIVATE korvanel_app Qt6::Test)
if(COMMAND korvanel_add_resources)
  korvanel_add_resources(app_screenshots)
endif()
# The single-instance test starts the application itself, twice.
if(TARGET TestSingleInstance)
  add_dependencies(TestSingleInstance KorvanelCalendar)
  target_compile_definitions(TestSingleInstance PRIVATE KORVANEL_APP="$<TARGET_FILE:KorvanelCalendar>")
endif()
