# Build rules of the project: every library carries its layer, and the end of
# configuration checks that no logic library reaches a widget.
#
#   jxc_logic_library(name SOURCES ... LIBS ...)    rules: QtCore and the data layer only
#   jxc_windows_library(name SOURCES ... LIBS ...)  windows, on top of logic libraries
#   jxc_test(name SOURCES ... LIBS ... [NEEDS_RESOURCES] [NEEDS_PROGRAM])
#   jxc_check_layers()                               called once, after every target exists
#
# The layer rule holds on includes too: every library's sources and headers are
# checked at build time (cmake/checkIncludes.cmake) against the headers of the
# libraries it links, and a logic library's against Qt's widget headers.

set(_JXC_RULES_DIR ${CMAKE_CURRENT_LIST_DIR})

# What a logic library may never link, directly or through another library.
set(JXC_WIDGET_TARGETS Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt::Gui Qt::Widgets Qt::PrintSupport)

function(jxc_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
  set_target_properties(${name} PROPERTIES JXC_LAYER logic)
  set_property(GLOBAL APPEND PROPERTY JXC_LOGIC_TARGETS ${name})
  _jxc_record_files(${name} ${ARG_SOURCES})
endfunction()

function(jxc_windows_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES JXC_LAYER windows)
  _jxc_record_files(${name} ${ARG_SOURCES})
endfunction()

# Keeps a library's own files (absolute paths) for the include check.
function(_jxc_record_files name)
  set(files "")
  foreach(f IN LISTS ARGN)
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${abs}")
  endforeach()
  set_target_properties(${name} PROPERTIES JXC_FILES "${files}")
  set_property(GLOBAL APPEND PROPERTY JXC_LIBRARY_TARGETS ${name})
endfunction()

# One QtTest executable per area; each runs offscreen in its own program folder.
# NEEDS_RESOURCES: the files that ship beside the program (templates, skins,
# help) are laid out before the test runs. NEEDS_PROGRAM: the program itself is
# built first and its path is JXC_APP_PATH.
function(jxc_test name)
  cmake_parse_arguments(ARG "NEEDS_RESOURCES;NEEDS_PROGRAM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test jxc_testsupport ${ARG_LIBS})
  if(ARG_NEEDS_RESOURCES)
    add_dependencies(${name} jxc_resources)
  endif()
  if(ARG_NEEDS_PROGRAM)
    add_dependencies(${name} jxc)
    target_compile_definitions(${name} PRIVATE JXC_APP_PATH="$<TARGET_FILE:jxc>")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JXC_SOURCE_DIR=${PROJECT_SOURCE_DIR};JXC_RESOURCES_DIR=${JXC_OUTPUT_DIR}"
    TIMEOUT 600)
  if(JXC_SANITIZE)
    # The sanitizers make a suite several times slower.
    set_tests_properties(${name} PROPERTIES TIMEOUT 2400)
  endif()
endfunction()

# The libraries `item` links, directly and through the libraries it links, as
# written in their link lists (generator expressions are read through).
function(_jxc_link_closure item out)
  set(seen "")
  set(todo ${item})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
    endif()
    set(links "")
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:x>, $<BUILD_INTERFACE:x> and the like: take the x.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      if(link AND NOT link MATCHES "^\\$<" AND NOT link MATCHES "^-")
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${item})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when a logic library reaches Qt Gui, Widgets,
# PrintSupport or a windows library through its whole link closure.
function(jxc_check_layers)
  get_property(logic GLOBAL PROPERTY JXC_LOGIC_TARGETS)
  set(faults "")
  foreach(lib IN LISTS logic)
    _jxc_link_closure(${lib} closure)
    foreach(dep IN LISTS closure)
      set(bad "")
      if(dep IN_LIST JXC_WIDGET_TARGETS)
        set(bad "${dep}")
      elseif(TARGET ${dep})
        get_target_property(layer ${dep} JXC_LAYER)
        if(layer STREQUAL "windows")
          set(bad "the windows library ${dep}")
        endif()
      endif()
      if(bad)
        string(APPEND faults "\n  logic library ${lib} reaches ${bad}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Layer rule broken: a logic library links only QtCore and the data layer, never widgets.${faults}")
  endif()
  _jxc_check_includes()
endfunction()

# Qt's widget, GUI and printing header names that QtCore and QtNetwork do not
# also have, one a line in `out_file`.
function(_jxc_write_forbidden_headers out_file)
  get_target_property(dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(root "")
  foreach(d IN LISTS dirs)
    if(d MATCHES "^(.*)/QtCore/?$")
      set(root "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(names "")
  set(kept "")
  if(root)
    foreach(module QtGui QtWidgets QtPrintSupport QtOpenGL QtOpenGLWidgets)
      file(GLOB headers RELATIVE "${root}/${module}" "${root}/${module}/*")
      list(APPEND names ${headers})
    endforeach()
    foreach(module QtCore QtNetwork)
      file(GLOB headers RELATIVE "${root}/${module}" "${root}/${module}/*")
      list(APPEND kept ${headers})
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(REMOVE_ITEM names ${kept})
  endif()
  list(JOIN names "\n" text)
  file(WRITE "${out_file}.tmp" "${text}\n")
  file(COPY_FILE "${out_file}.tmp" "${out_file}" ONLY_IF_DIFFERENT)
endfunction()

# One build step per library: its files may include only its own headers and
# those of the libraries it links (directly or through them), and a logic
# library no widget header. The library is built after its check.
function(_jxc_check_includes)
  get_property(libs GLOBAL PROPERTY JXC_LIBRARY_TARGETS)
  set(dir "${CMAKE_BINARY_DIR}/layer_check")
  file(MAKE_DIRECTORY "${dir}")
  _jxc_write_forbidden_headers("${dir}/forbidden.txt")
  foreach(lib IN LISTS libs)
    _jxc_link_closure(${lib} closure)
    set(allowed "")
    foreach(owner IN ITEMS ${lib} ${closure})
      if(TARGET ${owner} AND owner IN_LIST libs)
        get_target_property(files ${owner} JXC_FILES)
        foreach(f IN LISTS files)
          if(f MATCHES "\\.h$")
            file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${f}")
            list(APPEND allowed "${rel}")
          endif()
        endforeach()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    list(JOIN allowed "\n" text)
    file(WRITE "${dir}/${lib}.allowed.tmp" "${text}\n")
    file(COPY_FILE "${dir}/${lib}.allowed.tmp" "${dir}/${lib}.allowed" ONLY_IF_DIFFERENT)
    get_target_property(layer ${lib} JXC_LAYER)
    get_target_property(files ${lib} JXC_FILES)
    add_custom_command(
      OUTPUT "${dir}/${lib}.ok"
      COMMAND ${CMAKE_COMMAND} -DLIB=${lib} -DLAYER=${layer} -DROOT=${PROJECT_SOURCE_DIR}
              "-DFILES=${files}" -DALLOWED=${dir}/${lib}.allowed -DFORBIDDEN=${dir}/forbidden.txt
              -DSTAMP=${dir}/${lib}.ok -P ${_JXC_RULES_DIR}/checkIncludes.cmake
      DEPENDS ${files} "${dir}/${lib}.allowed" "${dir}/forbidden.txt" ${_JXC_RULES_DIR}/checkIncludes.cmake
      COMMENT "Checking the includes of ${lib}"
      VERBATIM)
    add_custom_target(${lib}_includes DEPENDS "${dir}/${lib}.ok")
    add_dependencies(${lib} ${lib}_includes)
  endforeach()
endfunction()
