# What the Mac build's GUI links for OpenGL, with Qt's own FindWrapOpenGL.cmake and a FindOpenGL
# as CMake gives it on a Mac (wrap_opengl/): the build's own WrapOpenGL::WrapOpenGL is the
# system's OpenGL framework alone, whatever form CMake's OpenGL::GL takes; Qt's module, left to
# itself, links the SDK's Frameworks folder and AGL, which the macOS 26 SDK lacks.
#   cmake -DMODULE=<cadencor_macos.cmake> -DQT_MODULES=<Qt6_DIR> -DPROJECT=<wrap_opengl> -P wrap_opengl_check.cmake
cmake_minimum_required(VERSION 3.21)
set(work ${CMAKE_CURRENT_BINARY_DIR}/wrap_opengl_work)
file(REMOVE_RECURSE ${work})
set(sdk ${work}/MacOSX.sdk)
set(frameworks ${sdk}/System/Library/Frameworks)

# Rows: what | the build's own target (ON) or Qt's module alone (OFF) | OpenGL::GL's location |
#       what WrapOpenGL::WrapOpenGL links ("&" between two)
set(rows
  "the build's own, with CMake 3.28 and later|ON|folder|-framework OpenGL"
  "the build's own, with CMake 3.27 and earlier|ON|library|-framework OpenGL"
  "Qt's module alone, with CMake 3.28 and later: the Frameworks folder, and AGL|OFF|folder|${frameworks}&-framework AGL"
  "Qt's module alone, with CMake 3.27 and earlier: AGL|OFF|library|${frameworks}/OpenGL.framework&-framework AGL"
)
set(number 0)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 ours)
  list(GET row 2 location)
  list(GET row 3 expected)
  string(REPLACE "&" ";" expected "${expected}")
  math(EXPR number "${number} + 1")
  set(links_file ${work}/${number}.links)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT} -B ${work}/${number} -DMODULE=${MODULE}
                          -DQT_MODULES=${QT_MODULES} -DOURS=${ours} -DLOCATION=${location} -DSDK=${sdk}
                          -DLINKS_FILE=${links_file}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${what}: the configure failed:\n${output}")
    continue()
  endif()
  file(READ ${links_file} links)
  if(NOT links STREQUAL expected)
    message(SEND_ERROR "${what}: WrapOpenGL::WrapOpenGL links \"${links}\", not \"${expected}\"")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
