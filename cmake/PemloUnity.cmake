# Unity builds by folder: the listed sources of one folder compile as a few
# large units, so the headers they share are parsed once per unit instead of
# once per file. The unit files include their sources by paths relative to
# themselves, so a clone in another folder produces the same units and reuses
# the compiler cache.
#
# Only the sources listed below join a unit; any other source compiles on its
# own. In one unit the file-local names of every member are seen by the
# members after it, so a name defined in two members stops the build or, with
# other parameter types, silently joins an overload set. A source joins only
# when no sibling of the unit defines a file-local name it defines or calls,
# and when it opens no namespace with `using`, leaves no macro defined, does
# not report its own __FILE__ and is no weak stand-in.
option(PEMLO_UNITY_BUILD "Compile the listed sources of each folder as a few large units" ON)
set(PEMLO_UNITY_MAX_FILES 12 CACHE STRING "Most sources in one unity unit")

# "folder: file file ..." for every folder with unity members.
set(PEMLO_UNITY_MEMBERS
  "src/core: alloc.cpp clopt.cpp env.cpp messages.cpp xlib.cpp"
  "src/core/containers: dict.cpp hash.cpp hashtable.cpp lmat.cpp pmz_map.cpp vec_struct.cpp
    vector.cpp"
  "src/core/param: param_catalogue.cpp param_table.cpp paramfile.cpp paramfile_doc.cpp"
  "src/core/report: inforeport.cpp inforeport_tables.cpp"
  "src/core/rng: rng.cpp rng_parallel.cpp"
  "src/core/sort: sort_index.cpp sort_key.cpp sort_merge.cpp"
  "src/core/time: date.cpp lintime.cpp"
  "src/global: gop_pam.cpp linearize_qc.cpp linearize_qc_products.cpp linearize_qc_rlt.cpp"
  "src/io: basis_files.cpp mps_lines.cpp mps_reader.cpp mps_writer.cpp pemlo_writer.cpp
    reduced_writer.cpp"
  "src/lu: basis_repair.cpp basis_update.cpp lu_checks.cpp lu_dense_solve.cpp lu_interface.cpp
    model_services.cpp"
  "src/lu/basiclu: basiclu_factorize.cpp basiclu_object.cpp basiclu_solve.cpp
    lu_build_factors.cpp lu_condest.cpp lu_dfs.cpp lu_file.cpp lu_markowitz.cpp lu_pivot.cpp
    lu_setup_bump.cpp lu_singletons.cpp lu_solve_dense.cpp lu_solve_for_update.cpp
    lu_solve_sparse.cpp lu_store.cpp lu_update.cpp"
  "src/lu/clu: clu_factor.cpp clu_object.cpp clu_solve.cpp"
  "src/lu/slu: slu_dense.cpp slu_drivers.cpp slu_factor.cpp slu_object.cpp slu_sparse.cpp
    slu_storage.cpp"
  "src/mip/driver: bandb_pam.cpp param_keyfile.cpp"
  "src/model/getters: basis_access.cpp getters_data.cpp getters_mip_dual.cpp getters_results.cpp
    getters_sets.cpp getters_solution.cpp matrix_views.cpp ranges.cpp rays.cpp"
  "src/model/info: callback_info.cpp info.cpp info_keys.cpp plot_output.cpp profiler.cpp
    progress_lines.cpp solinfo.cpp summaries.cpp"
  "src/model/load: load_basis.cpp load_blocks.cpp load_cones.cpp load_indicators.cpp load_lp.cpp
    load_names.cpp load_quadratic.cpp load_sets.cpp load_types.cpp solution_load.cpp
    solution_load_mip.cpp"
  "src/model/log: callbacks.cpp file_error.cpp log.cpp textbuf.cpp"
  "src/model/modify: modify_add.cpp modify_columns.cpp modify_common.cpp modify_cones_sets.cpp
    modify_delete.cpp modify_indicators.cpp modify_nonlinear.cpp modify_quadratic.cpp
    range_slacks.cpp"
  "src/model/param: param_access.cpp param_fixed.cpp"
  "src/model/record: compress.cpp copy.cpp counts.cpp host_handles.cpp model.cpp nnz_data.cpp
    platform_info.cpp results.cpp small_services.cpp solver_memory.cpp xsolver_table.cpp"
  "src/nlp: instr_code.cpp instr_load.cpp instr_properties.cpp instr_store.cpp nlp_pam.cpp"
  "src/simplex/diag: audit.cpp dump_file.cpp dump_text.cpp glp_export.cpp path_helpers.cpp
    splex_log.cpp"
  "src/simplex/dual: dual_check.cpp dual_col.cpp dual_dinfeas.cpp dual_lists.cpp dual_loop.cpp
    dual_perturb.cpp dual_pricing.cpp dual_ratio.cpp dual_row.cpp dual_rows.cpp dual_start.cpp"
  "src/simplex/entry: basis_values.cpp interrupt.cpp reoptimize.cpp splex_entry.cpp
    splex_install.cpp splex_results.cpp splex_start.cpp sprint.cpp timelapsed.cpp"
  "src/simplex/polish: fracint.cpp polish.cpp"
  "src/simplex/prep: lp_presolve.cpp lp_presolve_run.cpp lp_presolve_subst.cpp"
  "src/simplex/primal: primal_check.cpp primal_col.cpp primal_devex.cpp primal_driver.cpp
    primal_getpj.cpp primal_optpool.cpp primal_ratio.cpp primal_redcost.cpp primal_rhs.cpp
    primal_start.cpp primal_step.cpp"
  "src/simplex/record: condest.cpp exit_states.cpp pivot_history.cpp rowcopy.cpp sparsv.cpp
    splex_alloc.cpp splex_pam.cpp tolerances.cpp vecnorms.cpp"
  "src/simplex/scaling: range_report.cpp scaling.cpp scaling_scalers.cpp unscale.cpp"
  "src/solve: decomp.cpp dual_model.cpp objective_loop.cpp optimize.cpp verify.cpp"
  "src/stats: correlation_induce.cpp correlation_matrix.cpp dense_eigen.cpp dist_discrete_li.cpp
    dist_kernels.cpp dist_rooter.cpp histogram.cpp lapack_calls.cpp regression.cpp sampler.cpp
    sampler_generate.cpp")

# Replaces the listed sources of `target` by unity units, one or more per folder.
function(pemlo_unity_by_folder target)
  if(NOT PEMLO_UNITY_BUILD)
    return()
  endif()
  set(members)
  foreach(entry IN LISTS PEMLO_UNITY_MEMBERS)
    string(REGEX REPLACE "[ \t\n]+" ";" words "${entry}")
    list(POP_FRONT words folder)
    string(REGEX REPLACE ":$" "" folder "${folder}")
    foreach(name IN LISTS words)
      list(APPEND members "${folder}/${name}")
    endforeach()
  endforeach()
  get_target_property(sources ${target} SOURCES)
  set(unit_dir "${CMAKE_BINARY_DIR}/unity/${target}")
  set(folders)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
    if(NOT rel IN_LIST members)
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
