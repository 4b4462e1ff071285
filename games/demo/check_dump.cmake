# Checks values of a --dump-state file:
#   cmake -DDUMP=state.json -DEXPECT="shell.CurrentScreen=7;tree.vars.FOUND.1=3" -P check_dump.cmake
# Each expectation is a dotted path into the JSON (array elements by index,
# children of the tree as "children.N") and the value it must have.
file(READ ${DUMP} json)
set(faults "")
foreach(expectation ${EXPECT})
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${expectation}")
  set(path "${CMAKE_MATCH_1}")
  set(wanted "${CMAKE_MATCH_2}")
  string(REPLACE "." ";" keys "${path}")
  string(JSON value ERROR_VARIABLE error GET "${json}" ${keys})
  if(error)
    list(APPEND faults "${path}: ${error}")
  elseif(NOT value STREQUAL wanted)
    list(APPEND faults "${path} is \"${value}\", not \"${wanted}\"")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${DUMP}:\n${text}")
endif()
