# quick_run.cmake: the quick runs of the benchmark programs named by -DBENCHMARK, -DMATCH and
# -DENGINE_COST; passes when each ends well and has printed its table. No timing or result is
# asserted.

# quick_run(PROGRAM ARGUMENT TABLE): runs PROGRAM (with ARGUMENT, if not empty) and checks that its
# output matches TABLE, the heading of its table.
function(quick_run program argument table)
  execute_process(COMMAND ${program} ${argument} RESULT_VARIABLE result OUTPUT_VARIABLE output)
  message("${output}")
  get_filename_component(name ${program} NAME)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} ${argument} ended with ${result}")
  endif()
  if(NOT output MATCHES "${table}")
    message(FATAL_ERROR "${name} ${argument} printed no table")
  endif()
endfunction()

if(BENCHMARK)
  quick_run(${BENCHMARK} --quick
    "\\| operation +\\| median +\\| spread +\\| floor/reference +\\| ratio +\\| target +\\| verdict +\\|")
endif()
if(MATCH)
  quick_run(${MATCH} --quick "\\| player \\| opponent \\| games \\|.*\\| level 3 \\| level 1 \\|")
endif()
if(ENGINE_COST)
  quick_run(${ENGINE_COST} "" "\\| position \\| level \\| depth \\| nodes \\|.*\\| kings and men \\| 3 \\|")
endif()
