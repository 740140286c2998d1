# The child process the interrupted-run test stops at a chosen moment of a run and kills.
add_executable(SyncKillChild ${CMAKE_CURRENT_LIST_DIR}/SyncKillChild.cpp)
target_link_libraries(SyncKillChild PRIVATE korvanel_calsync ${CMAKE_DL_LIBS})
if(TARGET TestVdirSyncInterrupted)
  add_dependencies(TestVdirSyncInterrupted SyncKillChild)
  target_compile_definitions(TestVdirSyncInterrupted PRIVATE SYNC_KILL_CHILD="$<TARGET_FILE:SyncKillChild>")
endif()
