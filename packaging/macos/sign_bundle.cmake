# Signs a deployed Cadencor.app, then checks that the signature holds:
#   cmake -DAPP=<Cadencor.app> [-DIDENTITY=<signing identity>] [-DCODESIGN=<codesign>] -P sign_bundle.cmake
# Without IDENTITY (or with "-"), ad hoc: one deep signature, which is all a program that is not
# notarised needs. With a Developer ID identity, as notarisation asks: every nested Mach-O signed
# on its own from the inside out (plug-ins and libraries, then frameworks as bundles), the app
# last, each with the hardened runtime and a secure timestamp; --deep is for checking only, as it
# signs nested code without those options. CODESIGN names the tool (a list: a program and its
# first arguments), codesign by default.
cmake_minimum_required(VERSION 3.21)
if(NOT DEFINED APP)
  message(FATAL_ERROR "Usage: cmake -DAPP=<Cadencor.app> [-DIDENTITY=<identity>] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT DEFINED CODESIGN)
  set(CODESIGN codesign)
endif()

function(sign path)
  execute_process(COMMAND ${CODESIGN} ${ARGN} "${path}" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "codesign could not sign ${path}:\n${said}")
  endif()
endfunction()

if(NOT DEFINED IDENTITY OR IDENTITY STREQUAL "" OR IDENTITY STREQUAL "-")
  sign("${APP}" --force --deep --sign -)
else()
  # What is signed on its own: each framework as a whole, each Mach-O file outside a framework
  # but the app's executable, which the app's own signature covers. Links lead to files counted
  # once.
  set(magics feedface cefaedfe feedfacf cffaedfe cafebabe cafebabf)
  file(GLOB_RECURSE files LIST_DIRECTORIES true "${APP}/Contents/*")
  set(nested "")
  foreach(path IN LISTS files)
    if(IS_SYMLINK "${path}")
      continue()
    endif()
    file(RELATIVE_PATH name "${APP}" "${path}")
    if(IS_DIRECTORY "${path}")
      if(name MATCHES "\\.framework$")
        list(APPEND nested "${path}")
      endif()
      continue()
    endif()
    if(name MATCHES "\\.framework/" OR name MATCHES "^Contents/MacOS/[^/]+$")
      continue()
    endif()
    file(READ "${path}" head LIMIT 4 HEX)
    if(head IN_LIST magics)
      list(APPEND nested "${path}")
    endif()
  endforeach()
  # The deepest first: what a bundle holds is signed before the bundle.
  set(keyed "")
  foreach(path IN LISTS nested)
    string(REGEX REPLACE "[^/]" "" slashes "${path}")
    string(LENGTH "${slashes}" depth)
    math(EXPR key "1000 - ${depth}")
    list(APPEND keyed "${key}|${path}")
  endforeach()
  list(SORT keyed)
  set(options --force --options runtime --timestamp --sign "${IDENTITY}")
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[0-9]+\\|" "" path "${entry}")
    sign("${path}" ${options})
  endforeach()
  sign("${APP}" ${options})
endif()

execute_process(COMMAND ${CODESIGN} --verify --deep --strict --verbose=2 "${APP}"
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The signature of ${APP} does not hold:\n${said}")
endif()
