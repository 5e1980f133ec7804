# The Mac workflow's release checks (packaging/macos/check_release.cmake), run here on fixture
# bundles: each Mach-O file is its four first bytes, with what a Mac's `lipo -archs` and
# `otool -arch all -l` print for it recorded beside it, which recorded_macho_tool.sh gives back:
# its minimum macOS, its rpaths and the libraries it loads.
#   cmake -DCHECKS=<check_release.cmake> -DTOOL=<recorded_macho_tool.sh> -DINFO_PLIST=<the built
#         Info.plist> -P release_checks.cmake
cmake_minimum_required(VERSION 3.21)

set(work ${CMAKE_CURRENT_BINARY_DIR}/release_checks_work)
file(REMOVE_RECURSE ${work})
string(ASCII 202 254 186 190 universal_magic)
string(ASCII 207 250 237 254 thin_magic)  # 64 bits, little-endian

# One slice's load commands as otool prints them (abridged), with what is no minimum around the
# one that is: LC_ID_DYLIB's versions, the linker's own version, LC_SOURCE_VERSION's.
set(build_version [[
Load command 0
      cmd LC_SEGMENT_64
  cmdsize 72
  segname __PAGEZERO
   vmaddr 0x0000000000000000
   vmsize 0x0000000100000000
Load command 1
      cmd LC_ID_DYLIB
  cmdsize 56
         name @rpath/Library (offset 24)
   time stamp 1 Thu Jan  1 00:00:01 1970
      current version 6.5.3
compatibility version 6.0.0
Load command 2
      cmd LC_BUILD_VERSION
  cmdsize 32
 platform 1
    minos @minimum@
      sdk 15.5
   ntools 1
     tool 3
  version 1167.5
Load command 3
      cmd LC_SOURCE_VERSION
  cmdsize 16
  version 0.0
]])
set(version_min [[
Load command 0
      cmd LC_SEGMENT_64
  cmdsize 72
  segname __PAGEZERO
Load command 1
      cmd LC_VERSION_MIN_MACOSX
  cmdsize 16
  version @minimum@
      sdk 13.1
Load command 2
      cmd LC_SOURCE_VERSION
  cmdsize 16
  version 0.0
]])
set(no_minimum [[
Load command 0
      cmd LC_SEGMENT_64
  cmdsize 72
  segname __PAGEZERO
Load command 1
      cmd LC_SOURCE_VERSION
  cmdsize 16
  version 0.0
]])

# The load commands of an rpath and of a library loaded, as otool prints them.
set(rpath_command [[
Load command 20
          cmd LC_RPATH
      cmdsize 48
         path @rpath@ (offset 12)
]])
set(load_command [[
Load command 12
          cmd LC_LOAD_DYLIB
      cmdsize 96
         name @load@ (offset 24)
   time stamp 2 Thu Jan  1 00:00:02 1970
      current version 6.5.3
compatibility version 6.0.0
]])

# A Mach-O file of slices "<architecture>:<form>:<minimum>[:bare],...", the form
# LC_BUILD_VERSION, LC_VERSION_MIN_MACOSX or none; each slice has the rpaths and loads the
# libraries named in `rpaths` and `loads` ("&" between two), but a bare slice has no rpath. One
# slice makes a file of one processor, whose otool output names no architecture.
function(macho path slices rpaths loads)
  string(REPLACE "&" ";" rpaths "${rpaths}")
  string(REPLACE "&" ";" loads "${loads}")
  string(REPLACE "," ";" slices "${slices}")
  list(LENGTH slices count)
  set(archs "")
  set(otool "")
  if(count EQUAL 1)
    file(WRITE "${path}" "${thin_magic}")
    string(APPEND otool "${path}:\n")
  else()
    file(WRITE "${path}" "${universal_magic}")
  endif()
  foreach(slice IN LISTS slices)
    string(REPLACE ":" ";" slice "${slice}")
    list(GET slice 0 architecture)
    list(GET slice 1 form)
    list(GET slice 2 minimum)
    list(LENGTH slice fields)
    set(bare FALSE)
    if(fields GREATER 3)
      set(bare TRUE)
    endif()
    list(APPEND archs ${architecture})
    if(count GREATER 1)
      string(APPEND otool "${path} (architecture ${architecture}):\n")
    endif()
    if(form STREQUAL LC_BUILD_VERSION)
      string(CONFIGURE "${build_version}" commands @ONLY)
    elseif(form STREQUAL LC_VERSION_MIN_MACOSX)
      string(CONFIGURE "${version_min}" commands @ONLY)
    else()
      set(commands "${no_minimum}")
    endif()
    foreach(load IN LISTS loads)
      string(CONFIGURE "${load_command}" command @ONLY)
      string(APPEND commands "${command}")
    endforeach()
    if(NOT bare)
      foreach(rpath IN LISTS rpaths)
        string(CONFIGURE "${rpath_command}" command @ONLY)
        string(APPEND commands "${command}")
      endforeach()
    endif()
    string(APPEND otool "${commands}")
  endforeach()
  list(JOIN archs " " archs)
  file(WRITE "${path}.lipo" "${archs}\n")
  file(WRITE "${path}.otool" "${otool}")
endfunction()

# The bundle the release build makes, abridged, from the variables below; its framework's links
# lead to its one library. As macdeployqt leaves them, the program and the plug-in find Qt
# through rpaths of their own, and QtKeychain, built without install rpaths, through the
# program's.
set(universal_11 "x86_64:LC_BUILD_VERSION:11.0,arm64:LC_BUILD_VERSION:11.0")
set(qtcore_load @rpath/QtCore.framework/Versions/A/QtCore)
set(system_loads /System/Library/Frameworks/Security.framework/Versions/A/Security&/usr/lib/libc++.1.dylib)
macro(passing_bundle)
  set(plist_minimum 11.0)
  foreach(file program qtcore keychain libplist cocoa)
    set(${file} ${universal_11})
  endforeach()
  set(program_rpaths @executable_path/../Frameworks)
  set(program_loads ${qtcore_load}&@rpath/libqt6keychain.1.dylib&@executable_path/../Frameworks/libplist-2.0.4.dylib&${system_loads})
  set(qtcore_rpaths @loader_path/Frameworks)
  set(qtcore_loads /usr/lib/libc++.1.dylib)
  set(keychain_rpaths "")
  set(keychain_loads ${qtcore_load}&${system_loads})
  set(libplist_rpaths "")
  set(libplist_loads /usr/lib/libSystem.B.dylib)
  set(cocoa_rpaths @loader_path/../../Frameworks)
  set(cocoa_loads ${qtcore_load}&@loader_path/../../Frameworks/QtCore.framework/QtCore)
  set(unreadable "")
  set(host_only "")
  set(empty "")
  set(outside_qt "")
endmacro()
function(make_bundle app)
  file(MAKE_DIRECTORY ${app}/Contents/MacOS)
  file(READ "${INFO_PLIST}" plist)
  string(REGEX REPLACE "(<key>LSMinimumSystemVersion</key><string>)[^<]*" "\\1${plist_minimum}" plist "${plist}")
  file(WRITE ${app}/Contents/Info.plist "${plist}")
  if(empty)
    return()
  endif()
  file(WRITE ${app}/Contents/PkgInfo "APPL????")
  file(WRITE ${app}/Contents/Resources/Cadencor.icns "icns")
  file(WRITE ${app}/Contents/Resources/qt.conf "[Paths]\nPlugins = PlugIns\n")
  file(WRITE ${app}/Contents/_CodeSignature/CodeResources "<?xml version=\"1.0\"?>\n")
  macho(${app}/Contents/MacOS/Cadencor ${program} "${program_rpaths}" "${program_loads}")
  set(framework ${app}/Contents/Frameworks/QtCore.framework)
  file(MAKE_DIRECTORY ${framework}/Versions/A)
  macho(${framework}/Versions/A/QtCore ${qtcore} "${qtcore_rpaths}" "${qtcore_loads}")
  file(CREATE_LINK A ${framework}/Versions/Current SYMBOLIC)
  file(CREATE_LINK Versions/Current/QtCore ${framework}/QtCore SYMBOLIC)
  macho(${app}/Contents/Frameworks/libqt6keychain.1.dylib ${keychain} "${keychain_rpaths}" "${keychain_loads}")
  macho(${app}/Contents/Frameworks/libplist-2.0.4.dylib ${libplist} "${libplist_rpaths}" "${libplist_loads}")
  file(MAKE_DIRECTORY ${app}/Contents/PlugIns/platforms)
  macho(${app}/Contents/PlugIns/platforms/libqcocoa.dylib ${cocoa} "${cocoa_rpaths}" "${cocoa_loads}")
  if(outside_qt)
    # The build machine's Qt, which a library's rpath may name: there on that Mac only.
    file(MAKE_DIRECTORY ${work}/runner/Qt/6.5.3/macos/lib/QtCore.framework/Versions/A)
    file(WRITE ${work}/runner/Qt/6.5.3/macos/lib/QtCore.framework/Versions/A/QtCore "${universal_magic}")
  endif()
  if(host_only)
    # What `otool -l` without -arch all prints on Apple silicon: the arm64 slice alone.
    file(READ ${app}/${host_only}.otool otool)
    string(REGEX REPLACE "^.*\n([^\n]* \\(architecture arm64\\):\n)" "\\1" otool "${otool}")
    file(WRITE ${app}/${host_only}.otool "${otool}")
  endif()
  if(unreadable)
    get_filename_component(folder ${app}/${unreadable} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(WRITE ${app}/${unreadable} "${universal_magic}")
  endif()
endfunction()

# Rows: what | changes to the passing bundle (variable=value ...) | the checks' arguments |
#       pass or fail | a line the checks print
set(arm64_26 "arm64:LC_BUILD_VERSION:26.0")
set(rows
  "a release for macOS 11 on both processors, each slice listed||-DMINIMUM=11.0|pass|\
libplist-2.0.4.dylib: x86_64 11.0, arm64 11.0\n.*\
5 Mach-O files, each for arm64 and x86_64, none needing a macOS newer than 11.0, \
and the 24 libraries their slices load all in the bundle or the system's"
  "an executable without rpath, as plain add_executable installs it|program_rpaths=|-DMINIMUM=11.0|fail|\
Contents/Frameworks/libqt6keychain.1.dylib \\(arm64\\) loads @rpath/QtCore.framework/Versions/A/QtCore, which no rpath.*\
Contents/MacOS/Cadencor \\(x86_64\\) loads @rpath/QtCore.framework/Versions/A/QtCore, which no rpath leads to \
\\(its own and the executable's: none\\)"
  "the executable's Intel slice without rpath|program=x86_64:LC_BUILD_VERSION:11.0:bare,arm64:LC_BUILD_VERSION:11.0|\
-DMINIMUM=11.0|fail|Contents/MacOS/Cadencor \\(x86_64\\) loads @rpath/QtCore"
  "a library that keeps the build machine's Qt folder as an rpath|\
keychain_rpaths=${work}/runner/Qt/6.5.3/macos/lib outside_qt=1|-DMINIMUM=11.0|fail|\
Contents/Frameworks/libqt6keychain.1.dylib \\(x86_64\\) has the rpath ${work}/runner/Qt/6.5.3/macos/lib, outside \
the bundle, /System and /usr/lib.*\
libqt6keychain.1.dylib \\(x86_64\\) loads @rpath/QtCore.framework/Versions/A/QtCore from ${work}/runner/Qt/.*, \
outside the bundle"
  "an rpath that leads out of the bundle|cocoa_rpaths=@loader_path/../../../..|-DMINIMUM=11.0|fail|\
libqcocoa.dylib \\(arm64\\) has the rpath @loader_path/../../../.., outside the bundle"
  "a library loaded from Homebrew by its full path|libplist_loads=/opt/homebrew/lib/libplist-2.0.4.dylib|-DMINIMUM=11.0|\
fail|libplist-2.0.4.dylib \\(arm64\\) loads /opt/homebrew/lib/libplist-2.0.4.dylib, outside the bundle, /System and /usr/lib"
  "AGL, as Qt 6.5's CMake files would have the program link it|\
program_loads=${qtcore_load}&/System/Library/Frameworks/AGL.framework/Versions/A/AGL&${system_loads}|-DMINIMUM=11.0|fail|\
Contents/MacOS/Cadencor \\(x86_64\\) loads /System/Library/Frameworks/AGL.framework/Versions/A/AGL: AGL, a framework \
the macOS 26 SDK no longer has"
  "a library the bundle lacks|program_loads=${qtcore_load}&@rpath/QtGui.framework/Versions/A/QtGui|-DMINIMUM=11.0|fail|\
Contents/MacOS/Cadencor \\(arm64\\) loads @rpath/QtGui.framework/Versions/A/QtGui, which no rpath leads to \
\\(its own and the executable's: @executable_path/../Frameworks\\)"
  "a load path from the loader's folder that leads nowhere|cocoa_loads=@loader_path/../QtCore.framework/QtCore|\
-DMINIMUM=11.0|fail|libqcocoa.dylib \\(x86_64\\) loads @loader_path/../QtCore.framework/QtCore, which leads to no file \
inside the bundle"
  "no minimum asked: refused|||fail|Usage: cmake -DAPP=<Cadencor.app> -DMINIMUM=<macOS>"
  "one processor: QtKeychain for Apple silicon only|keychain=arm64:LC_BUILD_VERSION:11.0|-DMINIMUM=11.0|fail|\
Contents/Frameworks/libqt6keychain.1.dylib holds arm64 only, no x86_64"
  "one processor: the program for Intel only|program=x86_64:LC_BUILD_VERSION:11.0|-DMINIMUM=11.0|fail|\
Contents/MacOS/Cadencor holds x86_64 only, no arm64"
  "a library whose Intel slice says 14.0|libplist=x86_64:LC_BUILD_VERSION:14.0,arm64:LC_BUILD_VERSION:11.0|\
-DMINIMUM=11.0|fail|Contents/Frameworks/libplist-2.0.4.dylib \\(x86_64\\) needs macOS 14.0, newer than 11.0"
  "a library one minor release too new|qtcore=x86_64:LC_BUILD_VERSION:11.0,arm64:LC_BUILD_VERSION:11.1|\
-DMINIMUM=11.0|fail|QtCore \\(arm64\\) needs macOS 11.1"
  "the description says 14.0|plist_minimum=14.0|-DMINIMUM=11.0|fail|\
Info.plist says LSMinimumSystemVersion 14.0, not 11.0"
  "an older form of minimum, older than the release's|\
cocoa=x86_64:LC_VERSION_MIN_MACOSX:10.15,arm64:LC_BUILD_VERSION:11.0|-DMINIMUM=11.0|pass|\
Contents/PlugIns/platforms/libqcocoa.dylib: x86_64 10.15, arm64 11.0"
  "an older form of minimum, newer than the release's|\
cocoa=x86_64:LC_VERSION_MIN_MACOSX:12.0,arm64:LC_BUILD_VERSION:11.0|-DMINIMUM=11.0|fail|\
libqcocoa.dylib \\(x86_64\\) needs macOS 12.0"
  "a slice that names no minimum|program=x86_64:none:,arm64:LC_BUILD_VERSION:11.0|-DMINIMUM=11.0|fail|\
Contents/MacOS/Cadencor \\(x86_64\\) names no minimum macOS"
  "a second slice that names no minimum, after one that does|program=x86_64:LC_BUILD_VERSION:11.0,arm64:none:|\
-DMINIMUM=11.0|fail|Contents/MacOS/Cadencor \\(arm64\\) names no minimum macOS"
  "each slice listed with its own minimum|qtcore=x86_64:LC_BUILD_VERSION:10.15,arm64:LC_BUILD_VERSION:11.0|\
-DMINIMUM=11.0|pass|Contents/Frameworks/QtCore.framework/Versions/A/QtCore: x86_64 10.15, arm64 11.0"
  "otool read for this Mac's processor alone|host_only=Contents/Frameworks/libqt6keychain.1.dylib|-DMINIMUM=11.0|fail|\
Contents/Frameworks/libqt6keychain.1.dylib: otool lists no x86_64 slice"
  "a Mach-O file lipo cannot read|unreadable=Contents/PlugIns/styles/libqmacstyle.dylib|-DMINIMUM=11.0|fail|\
Contents/PlugIns/styles/libqmacstyle.dylib: lipo -archs failed: fatal error"
  "no Mach-O file at all: not the bundle built|empty=1|-DMINIMUM=11.0|fail|no Mach-O file in"
  "a Homebrew build for Apple silicon on macOS 26|plist_minimum=26.0 program=${arm64_26} qtcore=${arm64_26} \
keychain=${arm64_26} libplist=${arm64_26} cocoa=${arm64_26}|-DMINIMUM=26.0 -DARCHITECTURES=arm64|pass|\
Contents/Frameworks/libqt6keychain.1.dylib: arm64 26.0"
  "a Homebrew build whose libplist needs a newer macOS than its description|plist_minimum=14.0 \
program=arm64:LC_BUILD_VERSION:14.0 qtcore=arm64:LC_BUILD_VERSION:14.0 keychain=arm64:LC_BUILD_VERSION:14.0 \
libplist=arm64:LC_BUILD_VERSION:15.0 cocoa=arm64:LC_BUILD_VERSION:14.0|-DMINIMUM=14.0 -DARCHITECTURES=arm64|fail|\
libplist-2.0.4.dylib \\(arm64\\) needs macOS 15.0, newer than 14.0"
)

set(number 0)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 changes)
  list(GET row 2 arguments)
  list(GET row 3 expected)
  list(GET row 4 said)
  math(EXPR number "${number} + 1")
  passing_bundle()
  separate_arguments(changes UNIX_COMMAND "${changes}")
  foreach(change IN LISTS changes)
    string(REGEX MATCH "^([a-z_]+)=(.*)$" _ "${change}")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  set(app ${work}/${number}/Cadencor.app)
  make_bundle(${app})
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DAPP=${app} ${arguments} "-DLIPO=${TOOL};lipo" "-DOTOOL=${TOOL};otool"
                          -P ${CHECKS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL pass AND NOT status EQUAL 0)
    message(SEND_ERROR "${what}: the checks failed:\n${output}")
  elseif(expected STREQUAL fail AND status EQUAL 0)
    message(SEND_ERROR "${what}: the checks passed:\n${output}")
  elseif(NOT output MATCHES "${said}")
    message(SEND_ERROR "${what}: the checks did not say \"${said}\":\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
