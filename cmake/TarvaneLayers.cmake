# SPDX-License-Identifier: GPL-3.0-or-later
# One library per folder of src/layers.txt, linking exactly the folders that line allows, so a
# folder can only use what lies below it. tests/layers checks the #include lines against the
# same table.

function(tarvane_layer_target folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} tarvane_${name} PARENT_SCOPE)
endfunction()

# Creates the libraries; TARVANE_LAYER_TARGETS lists them lowest first. The widget folders
# (gui/) are left out without TARVANE_GUI.
function(tarvane_add_layers table)
  file(STRINGS ${table} lines REGEX "^[a-z]")
  set(targets "")
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words folder)
    tarvane_layer_target(${folder} target)
    # Only the folder's own files: a sub-folder is a layer of its own.
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(widgets "")
    if(folder MATCHES "^gui/")
      if(NOT TARVANE_GUI)
        continue()
      endif()
      set(widgets Qt6::Widgets Qt6::Charts Qt6::Svg)
    endif()
    set(dependencies "")
    foreach(below ${words})
      tarvane_layer_target(${below} below_target)
      if(TARGET ${below_target})
        list(APPEND dependencies ${below_target})
      endif()
    endforeach()
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
      add_library(${target} STATIC ${sources})
      target_link_libraries(${target} PUBLIC tarvane_foundation ${dependencies} ${widgets})
    elseif(sources)
      add_library(${target} INTERFACE ${sources})
      target_link_libraries(${target} INTERFACE tarvane_foundation ${dependencies} ${widgets})
    else()
      continue() # a folder still waiting for its first file
    endif()
    list(APPEND targets ${target})
  endforeach()
  tarvane_check_layer_folders("${lines}")
  set(TARVANE_LAYER_TARGETS ${targets} PARENT_SCOPE)
endfunction()

# A source file outside the table's folders would be built into nothing, or, in a widget folder
# that is not gui/, slip past the rule that keeps widgets out of the lower layers.
function(tarvane_check_layer_folders lines)
  set(folders "")
  foreach(line ${lines})
    string(REGEX MATCH "^[^ \t]+" folder "${line}")
    list(APPEND folders ${folder})
  endforeach()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  foreach(file ${all})
    get_filename_component(folder ${file} DIRECTORY)
    if(NOT folder IN_LIST folders)
      message(FATAL_ERROR "src/${file} lies outside the layers of src/layers.txt")
    endif()
  endforeach()
endfunction()
