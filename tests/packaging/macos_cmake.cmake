# The Mac build's decisions, run here: cmake -DMODULE=<cadencor_macos.cmake> -P macos_cmake.cmake
cmake_minimum_required(VERSION 3.21)
include(${MODULE})

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what}: got \"${actual}\", expected \"${expected}\"")
  endif()
endfunction()

# `otool -l` as it prints a Homebrew bottle's QtCore (abridged): the tool's own "version" under
# LC_BUILD_VERSION, the source version and the library versions are no minimums.
set(homebrew_arm64 [[
/opt/homebrew/opt/qtbase/lib/QtCore.framework/Versions/A/QtCore:
Load command 3
          cmd LC_ID_DYLIB
      cmdsize 88
         name @rpath/QtCore.framework/Versions/A/QtCore (offset 24)
   time stamp 1 Thu Jan  1 00:00:01 1970
      current version 6.9.1
compatibility version 6.0.0
Load command 9
      cmd LC_BUILD_VERSION
  cmdsize 32
 platform 1
    minos 14.0
      sdk 15.2
   ntools 1
     tool 3
  version 1115.7.3
Load command 10
      cmd LC_SOURCE_VERSION
  cmdsize 16
  version 0.0
]])
# A universal Qt from Qt's installer: each slice has its own minimum, the older form on Intel.
set(universal [[
QtCore.framework/Versions/A/QtCore (architecture x86_64):
Load command 8
      cmd LC_VERSION_MIN_MACOSX
  cmdsize 16
  version 10.15
      sdk 13.1
QtCore.framework/Versions/A/QtCore (architecture arm64):
Load command 8
      cmd LC_BUILD_VERSION
  cmdsize 32
 platform 1
    minos 11.0
      sdk 13.1
   ntools 1
     tool 3
  version 820.1
]])
set(old_intel [[
Load command 8
      cmd LC_VERSION_MIN_MACOSX
  cmdsize 16
  version 10.9
      sdk 10.13
Load command 9
      cmd LC_VERSION_MIN_MACOSX
  cmdsize 16
  version 10.13
      sdk 10.14
]])
cadencor_macos_minimum_of_load_commands(minimum "${homebrew_arm64}")
expect("minimum of a Homebrew QtCore" "${minimum}" 14.0)
cadencor_macos_minimum_of_load_commands(minimum "${universal}")
expect("minimum of a universal QtCore: the newer slice" "${minimum}" 11.0)
cadencor_macos_minimum_of_load_commands(minimum "${old_intel}")
expect("minimums compare as versions, not as text" "${minimum}" 10.13)
cadencor_macos_minimum_of_load_commands(minimum "not an object file\n")
expect("no load commands: unknown" "${minimum}" "")

# Deployment target: asked, then the minimums of QtCore and QtKeychain.
foreach(row
    "nothing asked, Homebrew's Qt|:14.0:14.0|14.0|"
    "nothing asked, the newest library counts|:12.0:13.0|13.0|"
    "nothing asked, minimums unknown: the floor|::|11.0|"
    "nothing asked, a library older than the floor|:10.15:10.15|11.0|"
    "asked newer than the libraries|13.0:12.0:12.0|13.0|"
    "asked the libraries' own|12.0:12.0:12|12.0|"
    "asked older than Qt: refused|11.0:13.0:13.0||13.0 and later")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 inputs)
  list(GET row 2 target)
  list(GET row 3 error_part)
  string(REPLACE ":" ";" inputs "${inputs}")
  list(GET inputs 0 asked)
  list(GET inputs 1 qt)
  list(GET inputs 2 keychain)
  cadencor_deployment_target(result error "${asked}" "${qt}" "${keychain}")
  expect("${what}" "${result}" "${target}")
  if(error_part STREQUAL "")
    expect("${what}: no error" "${error}" "")
  elseif(NOT error MATCHES "${error_part}")
    message(SEND_ERROR "${what}: the error \"${error}\" does not say \"${error_part}\"")
  endif()
endforeach()

# The disk image's name from the architectures and the processor built on; any version will do.
foreach(row
    "Apple silicon, no architectures named||arm64|Cadencor-0.9-arm64"
    "Intel, no architectures named||x86_64|Cadencor-0.9-x86_64"
    "both processors|arm64,x86_64|arm64|Cadencor-0.9-universal"
    "both processors, named the other way round on Intel|x86_64,arm64|x86_64|Cadencor-0.9-universal"
    "Intel only, built on Apple silicon|x86_64|arm64|Cadencor-0.9-x86_64")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 architectures)
  list(GET row 2 processor)
  list(GET row 3 name)
  string(REPLACE "," ";" architectures "${architectures}")
  cadencor_dmg_name(result 0.9 "${architectures}" ${processor})
  expect("${what}" "${result}" "${name}")
endforeach()

# Qt's French texts: the first translations folder that holds them, or an error naming the formula.
set(work ${CMAKE_CURRENT_BINARY_DIR}/macos_cmake_work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/qtbase-only ${work}/with-translations)
file(WRITE ${work}/with-translations/qtbase_fr.qm "")
cadencor_find_qt_french(found error ${work}/qtbase-only ${work}/with-translations)
expect("French texts in the second folder" "${found}" ${work}/with-translations/qtbase_fr.qm)
expect("French texts found: no error" "${error}" "")
cadencor_find_qt_french(found error ${work}/qtbase-only "")
expect("French texts missing: nothing found" "${found}" "")
if(NOT error MATCHES "brew install qttranslations" OR NOT error MATCHES "qtbase-only")
  message(SEND_ERROR "French texts missing: the error \"${error}\" names neither the formula nor the folder")
endif()
file(REMOVE_RECURSE ${work})
