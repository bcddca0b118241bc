# Source lists are collected per subsystem folder, so adding a file needs no edit here.
function(tarvane_sources out)
  set(result "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp
         ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Widget code lives only in mainwindow/ and dialogs/; the core must stay buildable without it.
function(tarvane_forbid_widget_sources target sources)
  foreach(src ${sources})
    if(src MATCHES "/src/(mainwindow|dialogs)/")
      message(FATAL_ERROR "${src} is widget code and must not be compiled into ${target}")
    endif()
  endforeach()
endfunction()

# Copies data/ next to the executables so the program data folder resolves in the build tree.
function(tarvane_stage_data)
  add_custom_target(tarvane_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data
            ${CMAKE_BINARY_DIR}/data
    COMMENT "Staging program data")
endfunction()
