# The domain areas form layers: an area may link and include a lower area,
# never a higher one, and no two areas reach each other. Both are checked
# when the tree is configured, once every library is defined, so a link or an
# include that would make two areas depend on each other stops the configure
# step instead of being copied into the next area.

set(KX_DOMAIN_LIBRARIES kx_invoicing kx_purchases kx_bookkeeping kx_payroll kx_filings kx_admin
    kx_tools)

# The targets that target links, as written in its own link properties;
# imported targets and plain library names are left out, they lead nowhere
# in our tree.
function(_kx_direct_links target out)
  set(result)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR NOT TARGET ${link})
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        list(APPEND result ${link})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every target reachable from target through the link graph (target itself
# only when a cycle leads back to it).
function(_kx_reachable target out)
  set(seen)
  _kx_direct_links(${target} queue)
  while(queue)
    list(POP_FRONT queue next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    _kx_direct_links(${next} links)
    list(APPEND queue ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# source_root: the folder that holds one folder per area (src/), an area's
# folder being its library's name without "kx_".
function(kx_check_domain_layers source_root)
  set(domains)
  foreach(domain IN LISTS KX_DOMAIN_LIBRARIES)
    if(TARGET ${domain})
      list(APPEND domains ${domain})
      _kx_reachable(${domain} reach_${domain})
    endif()
  endforeach()

  set(problems)
  set(paired)
  foreach(a IN LISTS domains)
    foreach(b IN LISTS domains)
      if(a STRLESS b AND b IN_LIST reach_${a} AND a IN_LIST reach_${b})
        list(APPEND problems "${a} and ${b} link each other")
        list(APPEND paired ${a} ${b})
      endif()
    endforeach()
  endforeach()
  # A cycle that leads back to one area through libraries that are no areas.
  foreach(a IN LISTS domains)
    if(a IN_LIST reach_${a} AND NOT a IN_LIST paired)
      list(APPEND problems "${a} links itself through a cycle")
    endif()
  endforeach()

  # The includes follow the links: an area that includes another's header
  # links that area, and that area does not link it back.
  foreach(a IN LISTS domains)
    string(REGEX REPLACE "^kx_" "" a_folder ${a})
    file(GLOB_RECURSE sources ${source_root}/${a_folder}/*.h ${source_root}/${a_folder}/*.cpp)
    foreach(b IN LISTS domains)
      if(a STREQUAL b)
        continue()
      endif()
      string(REGEX REPLACE "^kx_" "" b_folder ${b})
      foreach(source IN LISTS sources)
        file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]+\"${b_folder}/")
        if(NOT hits)
          continue()
        endif()
        file(RELATIVE_PATH shown ${source_root} ${source})
        if(a IN_LIST reach_${b})
          list(APPEND problems "${shown} includes ${b_folder}/, whose library links ${a} back")
        elseif(NOT b IN_LIST reach_${a})
          list(APPEND problems "${shown} includes ${b_folder}/ without ${a} linking ${b}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Domain areas must form layers:\n  ${text}")
  endif()
endfunction()
