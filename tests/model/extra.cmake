# The child process the crash-safety test kills while it saves.
add_executable(StoreCrashChild ${CMAKE_CURRENT_LIST_DIR}/StoreCrashChild.cpp)
target_link_libraries(StoreCrashChild PRIVATE korvanel_model)
if(TARGET TestStoreCrash)
  add_dependencies(TestStoreCrash StoreCrashChild)
  target_compile_definitions(TestStoreCrash PRIVATE STORE_CRASH_CHILD="$<TARGET_FILE:StoreCrashChild>")
endif()

# The writer that the save-failure test runs as another user or under a file size limit.
add_executable(StoreSaveChild ${CMAKE_CURRENT_LIST_DIR}/StoreSaveChild.cpp)
target_link_libraries(StoreSaveChild PRIVATE korvanel_model)
if(TARGET TestStoreFaults)
  add_dependencies(TestStoreFaults StoreSaveChild)
  target_compile_definitions(TestStoreFaults PRIVATE STORE_SAVE_CHILD="$<TARGET_FILE:StoreSaveChild>")
endif()
