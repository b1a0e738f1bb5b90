# quick_run.cmake: the benchmark's quick run; passes when it ends well and has printed its table.
execute_process(COMMAND ${BENCHMARK} --quick RESULT_VARIABLE result OUTPUT_VARIABLE table)
message("${table}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "korvan_benchmark --quick ended with ${result}")
endif()
if(NOT table MATCHES "\\| operation +\\| median +\\| spread +\\| floor/reference +\\| ratio +\\| target +\\| verdict +\\|")
  message(FATAL_ERROR "korvan_benchmark --quick printed no table")
endif()
