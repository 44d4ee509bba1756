# Compiles through ccache when the machine has it, so that a rebuild of sources already built
# once (another build folder, a clean clone, a switch between branches) costs a cache lookup.
# Included before any target is defined; a launcher given on the command line wins. ccache
# caches compiles that use a precompiled header (the tests') only with these sloppiness
# settings; the header's own content is hashed either way.
# Paths inside the checkout are hashed relative to it, so that a clone in another folder finds
# what an earlier one compiled.
get_filename_component(quillora_checkout ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QUILLORA_CCACHE ccache)
  if(QUILLORA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
        CCACHE_BASEDIR=${quillora_checkout} ${QUILLORA_CCACHE})
  endif()
endif()
