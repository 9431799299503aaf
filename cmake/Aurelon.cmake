# Helpers shared by every folder's CMakeLists.

# aurelon_unity(<target>)
# Compiles the target's sources in batches: a folder's sources share most of
# their headers, and compiling them together saves most of the repeated work.
# File-local names are unique across each folder, so a folder compiles in
# batches of any size (0: the whole folder in one).
# Sources that include Xlib stay apart, since its macros (None, Status,
# Bool ...) would leak into the sources that follow in a batch.
set(AURELON_BATCH_SIZE 8 CACHE STRING "Sources of a folder compiled together in one batch (0: all)")
function(aurelon_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${AURELON_BATCH_SIZE})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    file(STRINGS ${source} xlib REGEX "#include <X11/")
    if(xlib)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Libraries are compiled in batches too. Off, each source compiles alone (to
# check that every file includes what it uses).
option(AURELON_UNITY_LIBRARIES "Compile the libraries in batches" ON)
function(aurelon_library_batches target)
  if(AURELON_UNITY_LIBRARIES)
    aurelon_unity(${target})
  endif()
endfunction()

# aurelon_folder_tests(<name> LIBS <libs...> [ENVIRONMENT <VAR=value...>])
# Builds every tests/*.cpp of the calling folder into one GoogleTest program
# and registers its tests with CTest, run with the environment given (for
# settings a linked library reads when it loads, before any test runs), each
# test program in a window session of its own.
function(aurelon_folder_tests name)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    aurelon_test_program(${name} SOURCES ${test_sources} ${ARGN})
  endif()
endfunction()

# aurelon_precompiled_headers(<target> LIBS <libs...> HEADERS <headers...>)
# A target that only precompiles the headers given, for the programs that
# take them (aurelon_take_precompiled_headers): a header several programs
# share is compiled once, not once a program or batch. GCC takes a
# precompiled header only into a compile of the same optimisation, code
# model and predefined macros, so the target compiles as code for a
# position-independent executable, as its programs do, and the caller gives
# it their other options.
function(aurelon_precompiled_headers target)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp
       CONTENT "// Carries the precompiled headers of ${target}.\n")
  add_library(${target} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  aurelon_precompiled_header_compile(${target})
endfunction()

# aurelon_take_precompiled_headers(<target> <headers target>)
# The target's sources compile with the headers that the other target
# precompiled, included ahead of their own.
function(aurelon_take_precompiled_headers target from)
  target_precompile_headers(${target} REUSE_FROM ${from})
  aurelon_precompiled_header_compile(${target})
endfunction()

# What the makers and takers of a precompiled header share: threads (as the
# test and benchmark libraries run, whether or not a program's other
# libraries ask for them), and a ccache told to let the time macros and the
# header's macros be, which it otherwise compiles without caching.
function(aurelon_precompiled_header_compile target)
  target_compile_options(${target} PRIVATE -pthread)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# aurelon_test_compile(<target>)
# Test programs are not optimised: the code under test lives in the
# optimised libraries, and optimising the tests' own code took about two
# fifths of their compile, far more than it saved their run. Their
# precompiled header (testsupport/) is compiled the same way: a compile of
# another level would not take it.
function(aurelon_test_compile target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# aurelon_test_program(<name> SOURCES <files...> LIBS <libs...> [ENVIRONMENT <VAR=value...>])
# The same for the sources given: a folder's tests that need what the others
# should not load (the display host, which brings GTK into every process of
# its program) are a program of their own.
function(aurelon_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # A folder's tests share most of their headers and helpers.
  aurelon_unity(${name})
  aurelon_test_compile(${name})
  # GoogleTest and the standard headers most tests include are compiled once
  # for every test program (testsupport/CMakeLists.txt), not once a batch.
  aurelon_take_precompiled_headers(${name} test_headers)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Helpers that tests of several folders share.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/testsupport)
  aurelon_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# aurelon_discover_tests(<test program> [ENVIRONMENT <variables>] [<gtest_discover_tests options>])
# Registers a test program's tests with CTest. Each test program and the
# programs it starts find each other's windows, not those of the tests
# running beside it, display or not: a test looking for its own dialog by
# its title must never be handed a window of the test beside it.
function(aurelon_discover_tests name)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  # (A property of its own: the test discovery takes each entry of a list
  # after the first for a property name.)
  set(properties PROPERTIES ENVIRONMENT_MODIFICATION AURELON_WINDOW_SESSION=set:new)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES ${ARG_UNPARSED_ARGUMENTS} ${properties})
endfunction()

# aurelon_open_on_demand(<target> <definition> <pkg-config module | library file>)
# A system library the target's code opens when it first needs it
# (win32/SystemLibrary.h) instead of linking it: the target gets the
# library's headers (those of its pkg-config module; a library without one
# is named by its file and its headers are found by the caller) and, as the
# compile definition, the file name the dynamic loader finds it by.
function(aurelon_open_on_demand target definition library)
  if(IS_ABSOLUTE "${library}")
    set(file "${library}")
  else()
    string(MAKE_C_IDENTIFIER "ON_DEMAND_${library}" prefix)
    pkg_check_modules(${prefix} REQUIRED ${library})
    target_include_directories(${target} PRIVATE ${${prefix}_INCLUDE_DIRS})
    list(GET ${prefix}_LINK_LIBRARIES 0 file)
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "${file} names no soname")
  endif()
  target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_MATCH_1}")
endfunction()

# aurelon_folder_library(<name> [LIBS <libs...>])
# A library of every *.cpp of the calling folder (an interface library while
# the folder holds headers only).
#
# The platform layers are shared libraries, as the system libraries they stand
# in for are: their process-wide state (handle tables, registered messages,
# window and class registries, COM's class table) must exist once per process,
# also when the suite's own shared libraries (device bridge, controls,
# computation library) use them. Other folders are static libraries.
function(aurelon_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/platform)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^platform/")
    add_library(${name} SHARED ${sources})
    # Beside the programs in their program folder, as the system libraries
    # they stand in for come with an installed program.
    set_target_properties(${name} PROPERTIES OUTPUT_NAME aurelon_${name}
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    # Once loaded they stay for the life of the process, as system libraries
    # do: a control library loaded by name and unloaded again must not take
    # their process-wide state (and the libraries they load) with it.
    target_link_options(${name} PRIVATE -Wl,-z,nodelete)
  else()
    add_library(${name} STATIC ${sources})
  endif()
  aurelon_library_batches(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The targets defined in a folder and the folders below it.
function(aurelon_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    aurelon_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets a target links, directly or through its interface; generator
# expressions other than LINK_ONLY name no target and are left out.
function(aurelon_linked_targets target out)
  get_target_property(type ${target} TYPE)
  set(items)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(items ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(linked)
  foreach(item IN LISTS items interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(TARGET "${item}" AND NOT item MATCHES "^\\$<|::@")
      list(APPEND linked ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES linked)
  set(${out} ${linked} PARENT_SCOPE)
endfunction()

# aurelon_write_target_links(<file>)
# Writes every target of the tree, one a line:
# name, the folder its CMakeLists stands in, FREE when all its sources lie in
# a folder that may use anything (tests/, bench/, fuzz/, testsupport/) or
# CODE, and the targets it links, tab-separated, the links joined by ';'.
# The layering test reads it: the folders' order holds for links as well.
function(aurelon_write_target_links file)
  aurelon_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(target IN LISTS targets)
    aurelon_linked_targets(${target} linked)
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    set(kind FREE)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    endif()
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
      if(NOT source MATCHES "(^|/)(tests|bench|fuzz|testsupport)/")
        set(kind CODE)
      endif()
    endforeach()
    string(JOIN ";" links ${linked})
    string(APPEND text "${target}\t${folder}\t${kind}\t${links}\n")
  endforeach()
  file(WRITE ${file}.new "${text}")
  configure_file(${file}.new ${file} COPYONLY)
  file(REMOVE ${file}.new)
endfunction()

# aurelon_loaded_by_name(<library> CALLERS <targets...>)
# A library that code of lower folders loads by name at run time, never
# linking it: every program and shared library that links one of the callers
# (directly or through other targets) depends on it in the build, so that
# the library stands built in build/bin whenever they run.
function(aurelon_loaded_by_name library)
  cmake_parse_arguments(ARG "" "" "CALLERS" ${ARGN})
  aurelon_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" OR target STREQUAL library)
      continue()
    endif()
    set(seen ${target})
    set(queue ${target})
    while(queue)
      list(POP_FRONT queue current)
      aurelon_linked_targets(${current} linked)
      foreach(item IN LISTS linked)
        if(item IN_LIST ARG_CALLERS)
          add_dependencies(${target} ${library})
          set(queue)
          break()
        endif()
        if(NOT item IN_LIST seen)
          list(APPEND seen ${item})
          list(APPEND queue ${item})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
