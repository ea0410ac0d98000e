cmake_minimum_required(VERSION 3.25)
# Runs the layer check on each case of the stand-in tree and compares the
# outcome: run with -DKX_SOURCE_DIR=<tree> -DWORK=<scratch folder>.
set(cases
    "direct|kx_invoicing and kx_purchases link each other"
    "through_third|kx_invoicing and kx_purchases link each other"
    "include_back|purchases/run.cpp includes invoicing/, whose library links kx_purchases back"
    "include_unlinked|invoicing/payments/bulk.cpp includes purchases/ without kx_invoicing linking kx_purchases"
    "layered|")
set(failed)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 1)
    list(GET parts 1 expected)
  endif()
  set(build ${WORK}/${name})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${build} -DKX_CASE=${name}
            -DKX_SOURCE_DIR=${KX_SOURCE_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out} ${err}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failed "${name}: refused a layered tree: ${said}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failed "${name}: accepted")
  else()
    string(FIND "${said}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failed "${name}: refused without \"${expected}\": ${said}")
    endif()
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
