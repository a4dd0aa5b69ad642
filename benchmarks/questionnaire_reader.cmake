# Reading a 2,000-item questionnaire into the item table; included from fuzz/CMakeLists.txt.
add_executable(bench_questionnaire_reader
  ${CMAKE_CURRENT_LIST_DIR}/bench_questionnaire_reader.cpp
  ${CMAKE_SOURCE_DIR}/runner/engine/tests/support/FixtureDocuments.cpp)
target_link_libraries(bench_questionnaire_reader PRIVATE suite_testing suite_common runner_engine)
target_include_directories(bench_questionnaire_reader PRIVATE ${CMAKE_SOURCE_DIR}/runner/engine/tests)
set_target_properties(bench_questionnaire_reader PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
