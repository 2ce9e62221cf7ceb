# The test doubles of the platform layers (the program ships none) and the
# controller simulator: a library for the tests and the ctsim program. Built
# with the tests, and without them for ctsim alone (scripts/ctsim), so that
# the program and ctsim share one build folder.
set(RER_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)

# The test doubles, compiled once for all who use them.
file(GLOB RER_TESTSUPPORT_SOURCES CONFIGURE_DEPENDS ${RER_TESTS_DIR}/testsupport/*.cpp)
list(FILTER RER_TESTSUPPORT_SOURCES EXCLUDE REGEX "/testsupport/TestMain\\.cpp$")
add_library(rer_testsupport STATIC ${RER_TESTSUPPORT_SOURCES})
target_include_directories(rer_testsupport PUBLIC ${RER_TESTS_DIR})
target_link_libraries(rer_testsupport PUBLIC rer_logic)

# The controller simulator: a library for the tests and the ctsim program.
file(GLOB RER_SIM_SOURCES CONFIGURE_DEPENDS ${RER_TESTS_DIR}/sim/*.cpp ${RER_TESTS_DIR}/sim/*.h)
list(FILTER RER_SIM_SOURCES EXCLUDE REGEX "/sim/ctsim_main\\.cpp$")
if(RER_SIM_SOURCES)
  add_library(rer_sim STATIC ${RER_SIM_SOURCES})
  target_include_directories(rer_sim PUBLIC ${RER_TESTS_DIR})
  target_link_libraries(rer_sim PUBLIC rer_logic rer_testsupport)
  # The simulator builds its new user's program with the tests' builder.
  target_compile_definitions(rer_sim PRIVATE RER_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
else()
  add_library(rer_sim INTERFACE)
  target_include_directories(rer_sim INTERFACE ${RER_TESTS_DIR})
  target_link_libraries(rer_sim INTERFACE rer_logic rer_testsupport)
endif()
if(EXISTS ${RER_TESTS_DIR}/sim/ctsim_main.cpp)
  add_executable(ctsim ${RER_TESTS_DIR}/sim/ctsim_main.cpp)
  target_link_libraries(ctsim PRIVATE rer_sim)
endif()

