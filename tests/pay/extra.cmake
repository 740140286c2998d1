# A helper that photographs the remuneration screen for a look by eye; not a test.
add_executable(pay_screenshots ${CMAKE_CURRENT_LIST_DIR}/screenshots.cpp)
target_link_libraries(pay_screenshots PRIVATE korvanel_pay Qt6::Test)
target_include_directories(pay_screenshots PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(pay_screenshots PRIVATE KORVANEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
if(COMMAND korvanel_add_resources)
  korvanel_add_resources(pay_screenshots)
endif()
