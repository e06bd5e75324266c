# jxc_logic_library(name SOURCES ... LIBS ...)
# A logic library links QtCore and the data layer, never widgets. The check
# below fails the configure step when someone adds Qt::Widgets or Qt::Gui.
function(jxc_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
  foreach(lib IN LISTS ARG_LIBS)
    if(lib MATCHES "Widgets|Gui|PrintSupport")
      message(FATAL_ERROR "logic library ${name} must not link ${lib}")
    endif()
  endforeach()
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
endfunction()

# jxc_windows_library(name SOURCES ... LIBS ...)
function(jxc_windows_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${ARG_LIBS})
endfunction()

# jxc_test(name SOURCES ... LIBS ...)
# One QtTest executable per area; each runs offscreen in its own program folder.
function(jxc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test jxc_testsupport ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JXC_SOURCE_DIR=${PROJECT_SOURCE_DIR};JXC_RESOURCES_DIR=${JXC_OUTPUT_DIR}"
    TIMEOUT 600)
endfunction()
