# The child process the crash-safety test kills while it saves.
add_executable(StoreCrashChild ${CMAKE_CURRENT_LIST_DIR}/StoreCrashChild.cpp)
target_link_libraries(StoreCrashChild PRIVATE korvanel_model)
if(TARGET TestStoreCrash)
  add_dependencies(TestStoreCrash StoreCrashChild)
  target_compile_definitions(TestStoreCrash PRIVATE STORE_CRASH_CHILD="$<TARGET_FILE:StoreCrashChild>")
endif()
