#!/usr/bin/env bash
# The release's way past an SDK without AGL (packaging/macos/drop_agl.sh), on Qt 6.5's
# FindWrapOpenGL.cmake as Qt installs it (abridged to the lines that link).
# Usage: drop_agl_check.sh DROP_AGL
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
file=$work/Qt/lib/cmake/Qt6/FindWrapOpenGL.cmake
mkdir -p "$(dirname "$file")"
cat >"$file" <<'CMAKE'
    if(APPLE)
        get_target_property(__opengl_fw_lib_path OpenGL::GL IMPORTED_LOCATION)
        find_library(WrapOpenGL_AGL NAMES AGL)
        if(WrapOpenGL_AGL)
            set(__opengl_agl_fw_path "${WrapOpenGL_AGL}")
        endif()
        if(NOT __opengl_agl_fw_path)
            set(__opengl_agl_fw_path "-framework AGL")
        endif()

        target_link_libraries(WrapOpenGL::WrapOpenGL INTERFACE ${__opengl_fw_path})
        target_link_libraries(WrapOpenGL::WrapOpenGL INTERFACE ${__opengl_agl_fw_path})
    else()
CMAKE

said=$("$script" "$work/Qt") || fail "Qt 6.5's file: $said"
grep -q "AGL taken out" <<<"$said" || fail "Qt 6.5's file: not said: $said"
! grep -qF "INTERFACE \${__opengl_agl_fw_path}" "$file" || fail "AGL is still linked"
grep -qF "INTERFACE \${__opengl_fw_path})" "$file" || fail "OpenGL itself is no longer linked"
said=$("$script" "$work/Qt") || fail "a second run: $said"
grep -q "links no AGL" <<<"$said" || fail "a second run: not said: $said"

echo '        target_link_libraries(WrapOpenGL::WrapOpenGL INTERFACE "-framework AGL")' >>"$file"
! "$script" "$work/Qt" >/dev/null 2>&1 || fail "a file that links AGL another way passed"
! "$script" "$work/none" >/dev/null 2>&1 || fail "a folder without Qt's file passed"
echo "AGL is taken out of Qt's FindWrapOpenGL.cmake, and nothing else"
