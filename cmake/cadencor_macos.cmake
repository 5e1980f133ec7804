# What the Mac build decides from the Qt it found and the processors it builds for. Plain
# functions of their inputs, apart from cadencor_macos_minimum_of_library, so that a script test
# runs them on any system.

# The oldest macOS any Qt the Mac build accepts (6.5 and later) runs on, and the first on Apple silicon.
set(CADENCOR_MACOS_FLOOR 11.0)

# The newest minimum macOS named in `otool -l` output: LC_BUILD_VERSION's "minos", or the older
# LC_VERSION_MIN_MACOSX's "version". A universal library lists each slice; its newest counts.
# Empty when the text names none.
function(cadencor_macos_minimum_of_load_commands out text)
  string(REPLACE "\n" ";" lines "${text}")
  set(newest "")
  set(command "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^cmd (.+)$")
      set(command "${CMAKE_MATCH_1}")
      continue()
    endif()
    set(version "")
    if(command STREQUAL "LC_BUILD_VERSION" AND line MATCHES "^minos ([0-9.]+)$")
      set(version "${CMAKE_MATCH_1}")
    elseif(command STREQUAL "LC_VERSION_MIN_MACOSX" AND line MATCHES "^version ([0-9.]+)$")
      set(version "${CMAKE_MATCH_1}")
    endif()
    if(NOT version STREQUAL "" AND (newest STREQUAL "" OR version VERSION_GREATER newest))
      set(newest "${version}")
    endif()
  endforeach()
  set(${out} "${newest}" PARENT_SCOPE)
endfunction()

# `otool -arch all -l` output split into its slices: out the list of their architectures in the
# order listed ("-" alone for a file of one processor, whose output names none), and
# ${out}_<architecture> each slice's own text, from its "Load command" lines to the next slice.
function(cadencor_macho_slices out text)
  set(architectures "")
  set(architecture "-")
  set(commands "")
  set(started FALSE)
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^.* \\(architecture ([^)]+)\\):$")
      if(started)
        list(APPEND architectures "${architecture}")
        set(${out}_${architecture} "${commands}" PARENT_SCOPE)
      endif()
      set(architecture "${CMAKE_MATCH_1}")
      set(commands "")
      set(started TRUE)
      continue()
    elseif(line MATCHES "^Load command ")
      set(started TRUE)
    endif()
    string(APPEND commands "${line}\n")
  endforeach()
  if(started)
    list(APPEND architectures "${architecture}")
    set(${out}_${architecture} "${commands}" PARENT_SCOPE)
  endif()
  set(${out} "${architectures}" PARENT_SCOPE)
endfunction()

# Each slice's minimum macOS in `otool -arch all -l` output, as "<architecture>=<minimum>" in the
# order listed: the architecture is empty for a file of one processor, whose output names none,
# and the minimum is empty when the slice names none.
function(cadencor_macos_minimums_of_slices out text)
  cadencor_macho_slices(slice "${text}")
  set(slices "")
  foreach(architecture IN LISTS slice)
    cadencor_macos_minimum_of_load_commands(minimum "${slice_${architecture}}")
    if(architecture STREQUAL "-")
      set(architecture "")
    endif()
    list(APPEND slices "${architecture}=${minimum}")
  endforeach()
  set(${out} "${slices}" PARENT_SCOPE)
endfunction()

# What one slice's load commands (`otool -l`) ask dyld to follow: rpaths its LC_RPATH entries,
# in order, and dependencies every library it loads (LC_LOAD_DYLIB, and the weak, lazy, upward
# and re-exported kinds); its own name (LC_ID_DYLIB) is none of them.
function(cadencor_macho_load_paths rpaths dependencies text)
  set(found_rpaths "")
  set(found_dependencies "")
  set(command "")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^cmd (.+)$")
      set(command "${CMAKE_MATCH_1}")
    elseif(command STREQUAL "LC_RPATH" AND line MATCHES "^path (.+) \\(offset [0-9]+\\)$")
      list(APPEND found_rpaths "${CMAKE_MATCH_1}")
    elseif(command MATCHES "^LC_(LOAD|LOAD_WEAK|LAZY_LOAD|LOAD_UPWARD|REEXPORT)_DYLIB$"
           AND line MATCHES "^name (.+) \\(offset [0-9]+\\)$")
      list(APPEND found_dependencies "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${rpaths} "${found_rpaths}" PARENT_SCOPE)
  set(${dependencies} "${found_dependencies}" PARENT_SCOPE)
endfunction()

# The minimum macOS a built library states in its load commands, the newest of its slices (needs
# otool, a Mac's tool).
function(cadencor_macos_minimum_of_library out library)
  execute_process(COMMAND otool -arch all -l "${library}" OUTPUT_VARIABLE commands RESULT_VARIABLE status)
  set(minimum "")
  if(status EQUAL 0)
    cadencor_macos_minimum_of_load_commands(minimum "${commands}")
  endif()
  set(${out} "${minimum}" PARENT_SCOPE)
endfunction()

# The deployment target: what was asked for (may be empty) or else the newest of the floor and
# the libraries' minimums (empty ones are unknown). An ask older than a library's minimum cannot
# be kept, since the program would not start there: error then says why, and out is empty.
function(cadencor_deployment_target out error asked)
  set(needed ${CADENCOR_MACOS_FLOOR})
  foreach(minimum IN LISTS ARGN)
    if(minimum VERSION_GREATER needed)
      set(needed ${minimum})
    endif()
  endforeach()
  set(message "")
  if(asked STREQUAL "")
    set(target ${needed})
  elseif(asked VERSION_LESS needed)
    set(target "")
    set(message "CMAKE_OSX_DEPLOYMENT_TARGET=${asked}, but the Qt and QtKeychain found run only on macOS \
${needed} and later. Build with a Qt (and a QtKeychain) made for older macOS, as the README's \
\"Install on a Mac\" says, or leave CMAKE_OSX_DEPLOYMENT_TARGET unset.")
  else()
    set(target ${asked})
  endif()
  set(${out} "${target}" PARENT_SCOPE)
  set(${error} "${message}" PARENT_SCOPE)
endfunction()

# The disk image's file name without ".dmg": Cadencor-<version>-<processor>, "universal" when the
# architectures hold both arm64 and x86_64. Without architectures the build is for the
# processor it runs on.
function(cadencor_dmg_name out version architectures processor)
  if(NOT architectures)
    set(architectures ${processor})
  endif()
  list(REMOVE_DUPLICATES architectures)
  if("arm64" IN_LIST architectures AND "x86_64" IN_LIST architectures)
    set(kind universal)
  else()
    list(JOIN architectures "-" kind)
  endif()
  set(${out} "Cadencor-${version}-${kind}" PARENT_SCOPE)
endfunction()

# Qt's French texts (qtbase_fr.qm) in the first of the folders that holds them. Without them,
# error names the Homebrew formula that brings them, which Homebrew's qtbase does not.
function(cadencor_find_qt_french out error)
  set(found "")
  foreach(folder IN LISTS ARGN)
    if(NOT folder STREQUAL "" AND EXISTS "${folder}/qtbase_fr.qm")
      set(found "${folder}/qtbase_fr.qm")
      break()
    endif()
  endforeach()
  set(message "")
  if(NOT found)
    list(JOIN ARGN ", " folders)
    set(message "Qt's French texts (qtbase_fr.qm) are not in the Qt found's translations (${folders}). \
With Homebrew, install them: brew install qttranslations")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
  set(${error} "${message}" PARENT_SCOPE)
endfunction()

# The OpenGL that Qt's GUI passes on to every program, WrapOpenGL::WrapOpenGL, as one linker flag
# for the system's framework and nothing else. Qt's FindWrapOpenGL.cmake makes that target only
# when none exists yet, and Qt 6.5's makes it wrong on today's Macs: with CMake 3.28 and later
# (whose FindOpenGL gives the framework's folder as the library's location) it links the SDK's
# whole Frameworks folder, and with every CMake it adds AGL, which the macOS 26 SDK no longer has
# and which Qt uses none of. Called before find_package(Qt6), it makes Qt's module return at once,
# with any CMake, SDK and Qt.
function(cadencor_define_wrap_opengl)
  if(NOT TARGET WrapOpenGL::WrapOpenGL)
    add_library(WrapOpenGL::WrapOpenGL INTERFACE IMPORTED GLOBAL)
    target_link_libraries(WrapOpenGL::WrapOpenGL INTERFACE "-framework OpenGL")
  endif()
endfunction()
