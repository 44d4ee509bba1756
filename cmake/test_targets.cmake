# The tests' own code is built for debugging (-Og, after the build type's flags): the code under
# test keeps the build's optimisation, while the tests compile in about half the time and fail
# with backtraces that follow the source. GoogleTest and the headers given, which nearly every
# test file includes, are parsed once per test executable.
function(quillora_test_target target)
  target_compile_options(${target} PRIVATE -Og)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${ARGN})
endfunction()
