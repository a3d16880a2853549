# Compares every source file's #include "..." lines with the layer table:
# each folder may include its own files and those of the folders listed for
# it, nothing else; the folders marked Qt-free include no Qt header either.
# Fails naming each file and line that breaks the table.
#
#   cmake -DSOURCE_DIR=<project root> -P check_includes.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Layer, the layers it may include. Longer folder names first, so that a
# path is matched to the deepest layer that holds it.
set(LAYERS framework/base/lines framework/base/files framework/base/desktop framework/base
           framework/ui/models framework/ui core plot app res tools/spectrel-plot/gui tools)
# framework/base by concern: the vocabulary at its top serves all three; the
# line reading reads through the files; the files and the desktop
# conversation stand on the vocabulary alone.
set(BASE framework/base framework/base/lines framework/base/files framework/base/desktop)
set(ALLOWED_framework/base framework/base/lines framework/base/files framework/base/desktop)
set(ALLOWED_framework/base/lines framework/base framework/base/files)
set(ALLOWED_framework/base/files framework/base)
set(ALLOWED_framework/base/desktop framework/base)
set(ALLOWED_core ${BASE})
# The plot library: the reading and drawing arithmetic of spectra, shared by
# the plot tool and the program's plot window.
set(ALLOWED_plot core ${BASE})
set(ALLOWED_framework/ui/models ${BASE})
set(ALLOWED_framework/ui ${BASE} framework/ui/models)
set(ALLOWED_app ${BASE} core plot framework/ui/models framework/ui res)
set(ALLOWED_res ${BASE})
set(ALLOWED_tools core plot ${BASE})
# The plotting tool's painting and main(): Qt GUI over the tool's own code.
set(ALLOWED_tools/spectrel-plot/gui tools core plot ${BASE})
set(QT_FREE ${BASE} framework/ui/models core plot res tools)

# Sets `out` to the layer that holds the project-relative `path`, or "".
function(layer_of path out)
  set(found "")
  foreach(layer IN LISTS LAYERS)
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${layer}/")
      set(found "${layer}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    # A file of a deeper layer inside this folder is checked as that layer's.
    layer_of("${source}" source_layer)
    if(NOT source_layer STREQUAL layer)
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" lines)
    get_filename_component(folder "${source}" DIRECTORY)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(included "${CMAKE_MATCH_1}")
        # A name beside the including file, else one from the project root.
        if(EXISTS "${SOURCE_DIR}/${folder}/${included}")
          file(RELATIVE_PATH target "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/${included}")
        else()
          set(target "${included}")
        endif()
        layer_of("${target}" target_layer)
        if(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST ALLOWED_${layer})
          if(target_layer STREQUAL "")
            set(target_layer "outside every layer")
          endif()
          message(SEND_ERROR "${source}:${number}: includes \"${included}\" (${target_layer}); "
                         "${layer} may include only ${layer} ${ALLOWED_${layer}}")
          math(EXPR faults "${faults} + 1")
        endif()
      elseif(layer IN_LIST QT_FREE AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(Q[^>]*)>")
        message(SEND_ERROR "${source}:${number}: includes Qt's <${CMAKE_MATCH_1}>; ${layer} is free of Qt")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layer table")
endif()
