# Reads res/desktop_texts.txt, the one source of the texts that the desktop
# shows for Spectrel, into SPECTREL_TEXT_NAME, SPECTREL_TEXT_GENERIC_NAME,
# SPECTREL_TEXT_COMMENT, SPECTREL_TEXT_KEYWORDS and SPECTREL_TEXT_TYPE_COMMENT
# for the packaging files and the program's resources. A missing key, an
# unknown one, a line that is not KEY=VALUE or a value with a character that
# one of those files would need escaped stops the configuration with the
# line's number.

function(spectrel_read_desktop_texts file)
  set(keys Name GenericName Comment Keywords TypeComment)
  set(variables NAME GENERIC_NAME COMMENT KEYWORDS TYPE_COMMENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z]+)=(.+)$")
      message(FATAL_ERROR "${file}:${number}: not KEY=VALUE: ${line}")
    endif()
    set(key ${CMAKE_MATCH_1})
    set(value "${CMAKE_MATCH_2}")
    list(FIND keys ${key} index)
    if(index EQUAL -1)
      message(FATAL_ERROR "${file}:${number}: unknown key ${key} (known: ${keys})")
    endif()
    if(value MATCHES "[\"\\\\&<>]")
      message(FATAL_ERROR "${file}:${number}: ${key} holds one of \" \\ & < >, which the files it goes into would need escaped")
    endif()
    list(GET variables ${index} variable)
    set(SPECTREL_TEXT_${variable} "${value}" PARENT_SCOPE)
    set(seen_${key} TRUE)
  endforeach()
  foreach(key IN LISTS keys)
    if(NOT seen_${key})
      message(FATAL_ERROR "${file}: no ${key}")
    endif()
  endforeach()
endfunction()
