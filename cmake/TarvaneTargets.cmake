# SPDX-License-Identifier: GPL-3.0-or-later
# Copies data/ next to the executables so the program data folder resolves in the build tree.
function(tarvane_stage_data)
  add_custom_target(tarvane_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data
            ${CMAKE_BINARY_DIR}/data
    COMMENT "Staging program data")
endfunction()
