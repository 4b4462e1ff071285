# Checks that a text file holds each expected line:
#   cmake -DFILE=demo.ini "-DEXPECT=[Def];Muz=60" -P check_text.cmake
file(STRINGS "${FILE}" lines)
set(faults "")
foreach(expectation ${EXPECT})
  list(FIND lines "${expectation}" at)
  if(at EQUAL -1)
    list(APPEND faults "no line \"${expectation}\"")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${FILE}:\n${text}")
endif()
