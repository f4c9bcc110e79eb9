# Unity builds by folder: the sources of one folder compile as a few large
# units, so the headers they share are parsed once per unit instead of once
# per file. The unit files include their sources by paths relative to
# themselves, so a clone in another folder produces the same units and reuses
# the compiler cache.
#
# A source compiles on its own when joining its siblings could change what it
# means: a weak stand-in (the strong definition must win at link time), a file
# that opens a namespace with `using`, leaves a macro defined or reports its
# own __FILE__, and every file but the first of a folder that defines the same
# file-local name twice (listed below).
option(PEMLO_UNITY_BUILD "Compile the sources of each folder as a few large units" ON)
set(PEMLO_UNITY_MAX_FILES 12 CACHE STRING "Most sources in one unity unit")

set(PEMLO_UNITY_SKIP
  # file-local names shared with a sibling of the same folder
  src/core/containers/list.cpp src/core/containers/tavl.cpp
  src/io/quarv_writer.cpp src/lu/slu/slu_update.cpp
  src/mip/cuts/cutpool_edit.cpp src/mip/cuts/cutpool_query.cpp
  src/model/getters/getters_structure.cpp src/model/getters/ranges_nlp.cpp
  src/model/info/stats.cpp src/model/load/load_nlp.cpp
  src/model/load/load_priorities.cpp src/model/load/load_starts.cpp
  src/model/modify/modify_values.cpp src/model/pool/objpool_solutions.cpp
  src/model/pool/pools.cpp src/simplex/diag/splex_log_hist.cpp
  src/simplex/dual/dual_redcost.cpp src/simplex/dual/dual_rhs.cpp
  src/simplex/polish/polish_objrow.cpp src/simplex/prep/lp_presolve_dual.cpp
  src/simplex/primal/primal_partial.cpp src/simplex/primal/primal_partial_rules.cpp
  src/simplex/primal/primal_pivot.cpp src/simplex/primal/primal_progress.cpp
  src/solve/optimize_lp.cpp src/stats/dense_factor.cpp
  src/stats/dist_discrete_table.cpp src/stats/dist_gamma.cpp
  src/stats/dist_stable.cpp
  # `using namespace` at file scope, macros left defined, own __FILE__
  src/stats/dist_discrete.cpp src/stats/dist_continuous.cpp
  src/mip/cuts/cutpool.cpp src/core/time/date_api.cpp
  src/io/stream.cpp)

# Replaces the sources of `target` by unity units, one or more per folder.
function(pemlo_unity_by_folder target)
  if(NOT PEMLO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(unit_dir "${CMAKE_BINARY_DIR}/unity/${target}")
  set(folders)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
    if(NOT rel MATCHES "\\.cpp$" OR rel IN_LIST PEMLO_UNITY_SKIP OR rel MATCHES "standins?\\.cpp$")
      continue()
    endif()
    get_filename_component(dir "${rel}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    list(APPEND folders ${key})
    list(APPEND files_${key} "${src}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(units)
  foreach(key IN LISTS folders)
    list(LENGTH files_${key} count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT files_${key})
    set(part 0)
    set(in_part 0)
    set(text_0 "")
    foreach(src IN LISTS files_${key})
      if(in_part EQUAL PEMLO_UNITY_MAX_FILES)
        math(EXPR part "${part} + 1")
        set(in_part 0)
        set(text_${part} "")
      endif()
      file(RELATIVE_PATH inc "${unit_dir}" "${src}")
      string(APPEND text_${part} "#include \"${inc}\"\n")
      math(EXPR in_part "${in_part} + 1")
      set_source_files_properties("${src}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    foreach(p RANGE ${part})
      set(unit "${unit_dir}/${key}_${p}.cpp")
      # Rewritten only when its list changes, so an unchanged unit keeps its time stamp.
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${text_${p}}")
      list(APPEND units "${unit}")
    endforeach()
  endforeach()
  target_sources(${target} PRIVATE ${units})
endfunction()
