# vantorel_library(<name> [DEPS <targets...>])
# One library from every source below the calling folder: shared by default, so
# the hundreds of test programs link the stack instead of each holding a copy.
function(vantorel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # Folders that are libraries of their own are not part of this one.
  get_property(own_dirs GLOBAL PROPERTY VANTOREL_OWN_LIBRARY_DIRS)
  foreach(sub IN LISTS own_dirs)
    list(FILTER sources EXCLUDE REGEX "^${sub}/")
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(VANTOREL_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
    # No per-library export macro: the objects compile alike in both kinds.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  _vantorel_reuse_pch(${name} LIBRARY)
  set_property(GLOBAL APPEND PROPERTY VANTOREL_OWN_LIBRARY_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# The headless play tests run thousands of drawn frames: a minute alone, and
# up to ten when a full parallel run has a dozen of them share the cores and
# the software rasterizer; the sanitizers slow them several times over. The
# limit only catches a hang.
if(VANTOREL_SANITIZE OR VANTOREL_TSAN)
  set(VANTOREL_TEST_TIMEOUT 3000)
else()
  set(VANTOREL_TEST_TIMEOUT 1500)
endif()

# What every test runs under: the headless video driver and OpenAL's null output.
# The software rasterizer starts a drawing thread per core in every process
# unless told otherwise; a parallel run of tests then has hundreds of them
# fight over the cores, so each test process gets two.
set(VANTOREL_TEST_LP_THREADS 2)
set(VANTOREL_TEST_ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LC_ALL=C.UTF-8;LP_NUM_THREADS=${VANTOREL_TEST_LP_THREADS}")

# The sanitizers' settings, compiled once and linked into every program.
if(VANTOREL_SANITIZE OR VANTOREL_FUZZ)
  add_library(vantorel_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
endif()

# vantorel_program(<target>): what every executable of the project gets.
function(vantorel_program target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TARGET vantorel_sanitizer_defaults)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:vantorel_sanitizer_defaults>)
  endif()
endfunction()

# The standard headers that most of the libraries' sources parse, and TinyXML's.
set(VANTOREL_LIBRARY_PCH_HEADERS
    <algorithm> <cmath> <cstdint> <cstdio> <cstring> <filesystem> <functional> <map> <memory>
    <mutex> <set> <sstream> <string> <unordered_map> <vector> <tinyxml.h>)

# The headers that nearly every test program parses: GoogleTest and gMock take
# longer to parse than most tests take to compile, so they are compiled once.
set(VANTOREL_TEST_PCH_HEADERS
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
    <map> <memory> <set> <sstream> <string> <thread> <vector>)

# The compile definitions and options that linking <libs...> brings, as one text.
function(_vantorel_usage_flags out)
  set(queue ${ARGN})
  set(seen)
  set(flags)
  while(queue)
    list(POP_FRONT queue item)
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    foreach(prop INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(value ${item} ${prop})
      if(value)
        list(APPEND flags ${value})
      endif()
    endforeach()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      # A link-only dependency brings no flags.
      list(FILTER links EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND queue ${links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  string(MD5 key "${flags}")
  set(${out} ${key} PARENT_SCOPE)
endfunction()

# _vantorel_reuse_pch(<target> LIBRARY|TEST): <target> reuses a precompiled
# header of VANTOREL_<kind>_PCH_HEADERS. A precompiled header holds only for
# the macros it was made with, and the definitions that the libraries bring
# (SDL's among them) differ between targets, so each kind has one small holder
# target for each set of them, linked as <target> is. A library may link one
# defined after it, so the holders are chosen once every target is known.
function(_vantorel_reuse_pch target kind)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(GLOBAL APPEND PROPERTY VANTOREL_PCH_TARGETS "${target}:${kind}")
  endif()
endfunction()

function(_vantorel_assign_pch_holders)
  get_property(entries GLOBAL PROPERTY VANTOREL_PCH_TARGETS)
  foreach(entry IN LISTS entries)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 kind)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links)
    endif()
    _vantorel_usage_flags(key ${links})
    set(holder_key VANTOREL_PCH_${kind}_${key})
    get_property(holder GLOBAL PROPERTY ${holder_key})
    if(NOT holder)
      get_property(count GLOBAL PROPERTY VANTOREL_PCH_${kind}_COUNT)
      if(NOT count)
        set(count 0)
      endif()
      math(EXPR count "${count} + 1")
      set_property(GLOBAL PROPERTY VANTOREL_PCH_${kind}_COUNT ${count})
      string(TOLOWER "vantorel_${kind}_pch${count}" holder)
      if(kind STREQUAL "TEST")
        # An executable, as the tests are: the header holds only for code of the same kind.
        add_executable(${holder} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
        vantorel_program(${holder})
        _vantorel_test_settings(${holder})
      else()
        add_library(${holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
        target_compile_options(${holder} PRIVATE -Wall -Wextra)
      endif()
      target_link_libraries(${holder} PRIVATE ${links})
      target_precompile_headers(${holder} PRIVATE ${VANTOREL_${kind}_PCH_HEADERS})
      if(VANTOREL_PCH_LAUNCHER)
        set_property(TARGET ${holder} PROPERTY CXX_COMPILER_LAUNCHER ${VANTOREL_PCH_LAUNCHER})
      endif()
      set_property(GLOBAL PROPERTY ${holder_key} ${holder})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
    if(VANTOREL_PCH_LAUNCHER)
      set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${VANTOREL_PCH_LAUNCHER})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _vantorel_assign_pch_holders)

# ccache caches a compile that reads a precompiled header only when told that
# the header's macros and time stamps may go unchecked; the rest of its
# settings stay as they are.
set(VANTOREL_PCH_LAUNCHER)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 launcher)
  get_filename_component(launcher_name "${launcher}" NAME)
  if(launcher_name STREQUAL "ccache")
    execute_process(COMMAND ${launcher} -k sloppiness
                    OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" sloppiness "${sloppiness}")
    string(REPLACE "," ";" sloppiness "${sloppiness}")
    list(APPEND sloppiness pch_defines time_macros)
    list(REMOVE_DUPLICATES sloppiness)
    list(JOIN sloppiness "," sloppiness)
    set(VANTOREL_PCH_LAUNCHER env "CCACHE_SLOPPINESS=${sloppiness}" ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()

# What a test program and its header holder compile with. Test code keeps
# only line tables: a failure's backtrace still names the lines, and full
# debug information adds a third to each test's compile time.
function(_vantorel_test_settings target)
  target_compile_definitions(${target} PRIVATE
    VANTOREL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VANTOREL_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/data/sample/Base"
    VANTOREL_BINARY="$<TARGET_FILE_DIR:vantorel>/vantorel")
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
endfunction()

# _vantorel_test_includes(<out> <source>): the quoted includes of <source> and
# of the headers of the tests that it includes, as written.
function(_vantorel_test_includes out src)
  set(queue ${src})
  set(seen)
  set(names)
  while(queue)
    list(POP_FRONT queue file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
      list(APPEND names ${name})
      foreach(base ${dir} ${PROJECT_SOURCE_DIR}/tests)
        if(EXISTS ${base}/${name})
          list(APPEND queue ${base}/${name})
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# vantorel_tests(<libs...>): one GoogleTest executable per test source in the calling folder.
function(vantorel_tests)
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src IN LISTS test_sources)
    get_filename_component(stem ${src} NAME_WE)
    set(exe ${area}_${stem})
    add_executable(${exe} ${src})
    vantorel_program(${exe})
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${exe} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    _vantorel_test_settings(${exe})
    _vantorel_reuse_pch(${exe} TEST)
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      TEST_LIST ${exe}_TESTS
      PROPERTIES TIMEOUT ${VANTOREL_TEST_TIMEOUT})
    # A test that plays the whole game keeps more than one core busy, and CTest
    # counts it so, so that a parallel run does not start more of them than
    # there are cores: the real program started headless draws every frame on
    # its main thread and the rasterizer's; the play harness draws one frame
    # in several, its main thread busy and the rasterizer's in bursts.
    # A shared header of the tests may be what brings them in.
    _vantorel_test_includes(includes ${src})
    set(runs_program)
    set(plays_harness)
    foreach(name IN LISTS includes)
      if(name MATCHES "^(game_app/)?installation_support\\.h$")
        set(runs_program 1)
      elseif(name STREQUAL "field/harness/PlayHarness.h")
        set(plays_harness 1)
      endif()
    endforeach()
    set(processors 1)
    if(runs_program)
      math(EXPR processors "${VANTOREL_TEST_LP_THREADS} + 1")
    elseif(plays_harness)
      set(processors 2)
    endif()
    # Discovery splits a list-valued property into words, so the environment
    # is set on the found tests by a file that CTest reads after them.
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_environment.cmake)
    file(WRITE ${env_file}
         "if(${exe}_TESTS)\n"
         "  set_tests_properties(\${${exe}_TESTS} PROPERTIES ENVIRONMENT \"${VANTOREL_TEST_ENVIRONMENT}\"\n"
         "                       PROCESSORS ${processors})\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  endforeach()
endfunction()

# vantorel_benchmarks(<libs...>): one Google Benchmark executable per source in the calling folder.
function(vantorel_benchmarks)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src IN LISTS bench_sources)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    vantorel_program(bench_${stem})
    target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(bench_${stem} PRIVATE VANTOREL_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/data/sample/Base")
  endforeach()
endfunction()

# vantorel_fuzz_target(<name> <libs...>): the fuzz target fuzz_<name> from <name>.cpp in the
# calling folder, fed from seeds/<name>/. With VANTOREL_FUZZ it is a libFuzzer program
# (scripts/fuzz.sh runs it); otherwise it runs every seed once as a CTest test, so the
# targets keep building and their checks keep holding under g++ and the sanitizers.
function(vantorel_fuzz_target name)
  set(exe fuzz_${name})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  if(VANTOREL_FUZZ)
    add_executable(${exe} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${exe} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/SeedRunner.cpp)
    add_test(NAME ${exe}_seeds COMMAND ${exe} ${seeds})
    set_tests_properties(${exe}_seeds PROPERTIES TIMEOUT 120
      ENVIRONMENT "${VANTOREL_TEST_ENVIRONMENT}")
  endif()
  vantorel_program(${exe})
  # Every input from a fresh start: FreshInput.cpp runs in front of the target's own.
  target_sources(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/FreshInput.cpp)
  target_link_options(${exe} PRIVATE -Wl,--wrap=LLVMFuzzerTestOneInput)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${ARGN} foundation Threads::Threads)
endfunction()
