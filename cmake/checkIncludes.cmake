cmake_minimum_required(VERSION 3.22)
# Build-time check of one library's includes, run as
#   cmake -DLIB=name -DLAYER=logic|windows -DROOT=source-dir -DFILES=a;b;c
#         -DALLOWED=file -DFORBIDDEN=file -DSTAMP=file -P checkIncludes.cmake
# FILES: the library's own sources and headers (absolute paths).
# ALLOWED: the project headers the library may include: its own and those of
#   every library it links, directly or through them (one path a line,
#   relative to ROOT).
# FORBIDDEN: for a logic library, the names of Qt's widget, GUI and printing
#   headers (one a line); empty for a windows library.
# A quoted include that names a project file outside ALLOWED, or an angle
# include of a forbidden Qt header in a logic library, fails the build with
# the file, the line and the rule; otherwise STAMP is written.

file(STRINGS "${ALLOWED}" allowed)
set(forbidden "")
if(LAYER STREQUAL "logic")
  file(STRINGS "${FORBIDDEN}" forbidden)
endif()

set(faults "")
foreach(source IN LISTS FILES)
  if(NOT EXISTS "${source}")
    continue()
  endif()
  get_filename_component(sourceDir "${source}" DIRECTORY)
  file(RELATIVE_PATH sourceRel "${ROOT}" "${source}")
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
      # A project header, named from the root or from the including file's folder;
      # generated headers (moc, ui, resources) are not in the tree and pass.
      set(rel "")
      if(EXISTS "${ROOT}/${name}")
        set(rel "${name}")
      elseif(EXISTS "${sourceDir}/${name}")
        get_filename_component(abs "${sourceDir}/${name}" ABSOLUTE)
        file(RELATIVE_PATH rel "${ROOT}" "${abs}")
      endif()
      if(rel AND NOT rel IN_LIST allowed)
        string(APPEND faults "\n  ${sourceRel}: #include \"${name}\" belongs to no library that ${LIB} links")
      endif()
    elseif(forbidden AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(name "${CMAKE_MATCH_1}")
      set(bad FALSE)
      if(name MATCHES "^(QtGui|QtWidgets|QtPrintSupport|QtOpenGL|QtOpenGLWidgets)(/|$)")
        set(bad TRUE)
      elseif(name IN_LIST forbidden)
        set(bad TRUE)
      endif()
      if(bad)
        string(APPEND faults "\n  ${sourceRel}: #include <${name}> is a widget or GUI header in the logic library ${LIB}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Layer rule broken: a library includes only its own headers and those of the libraries it links, and a logic library no widget header.${faults}")
endif()
file(WRITE "${STAMP}" "ok\n")
