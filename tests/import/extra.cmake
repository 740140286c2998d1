# The child process of the hostile-input tests: reads one file under a memory limit.
if(TARGET korvanel_import)
  add_executable(import_bounded_reader ${CMAKE_CURRENT_LIST_DIR}/BoundedReader.cpp)
  target_link_libraries(import_bounded_reader PRIVATE korvanel_import)
  if(TARGET TestHostileInput)
    add_dependencies(TestHostileInput import_bounded_reader)
    target_compile_definitions(TestHostileInput PRIVATE
      KORVANEL_BOUNDED_READER="$<TARGET_FILE:import_bounded_reader>")
  endif()
endif()
