# The Windows installer (NSIS): VelmarAssistenza-<version>-setup.exe in the build folder, holding
# the launcher with exactly the DLLs and Qt plugins it loads. With a certificate and its key
# the launcher and the installer are signed (osslsigncode).
find_program(VELMAR_MAKENSIS makensis REQUIRED)
find_program(VELMAR_OBJDUMP NAMES ${CMAKE_CXX_COMPILER_TARGET}-objdump x86_64-w64-mingw32-objdump objdump REQUIRED)
set(VELMAR_SIGN_CERTIFICATE "" CACHE FILEPATH "Code-signing certificate (PEM or DER); empty = not signed")
set(VELMAR_SIGN_KEY "" CACHE FILEPATH "Private key of the code-signing certificate (unencrypted PEM or DER)")
set(VELMAR_SIGN_TIMESTAMP_URL "" CACHE STRING "Time-stamping server for the signatures; empty = none")

set(VELMAR_INSTALLER ${CMAKE_BINARY_DIR}/VelmarAssistenza-${PROJECT_VERSION}-setup.exe)
set(velmar_stage ${CMAKE_BINARY_DIR}/installer/stage)
set(velmar_uninstall_list ${CMAKE_BINARY_DIR}/installer/uninstall-files.nsh)
# The plugins the launcher loads: the window system, the native style, and the picture formats
# of its designs and icon.
set(velmar_qt_plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll imageformats/qico.dll)

# The commands that sign a file in place when a certificate is configured.
function(velmar_sign_commands out file)
  set(commands)
  if(VELMAR_SIGN_CERTIFICATE AND VELMAR_SIGN_KEY)
    find_program(VELMAR_OSSLSIGNCODE osslsigncode REQUIRED)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${VELMAR_OSSLSIGNCODE} -DCERTIFICATE=${VELMAR_SIGN_CERTIFICATE}
              -DKEY=${VELMAR_SIGN_KEY} -DTIMESTAMP_URL=${VELMAR_SIGN_TIMESTAMP_URL} -DFILE=${file}
              -P ${CMAKE_SOURCE_DIR}/packaging/windows/Sign.cmake)
  endif()
  set(${out} ${commands} PARENT_SCOPE)
endfunction()

velmar_sign_commands(velmar_sign_exe ${velmar_stage}/VelmarAssistenza4.exe)
velmar_sign_commands(velmar_sign_setup ${VELMAR_INSTALLER})
add_custom_command(OUTPUT ${VELMAR_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:VelmarAssistenza4> -DPLUGIN_DIR=${VELMAR_QT_PLUGINS}
          "-DPLUGINS=${velmar_qt_plugins}" "-DDLL_DIRS=${VELMAR_WINDOWS_DLL_DIRS}" -DOBJDUMP=${VELMAR_OBJDUMP}
          -DSTAGE=${velmar_stage} -DUNINSTALL_LIST=${velmar_uninstall_list}
          -P ${CMAKE_SOURCE_DIR}/packaging/windows/Deploy.cmake
  ${velmar_sign_exe}
  COMMAND ${VELMAR_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${velmar_stage}
          -DOUTFILE=${VELMAR_INSTALLER} -DICON=${CMAKE_SOURCE_DIR}/resources/velmar.ico
          -DUNINSTALL_LIST=${velmar_uninstall_list} ${CMAKE_SOURCE_DIR}/packaging/windows/VelmarAssistenza.nsi
  ${velmar_sign_setup}
  DEPENDS VelmarAssistenza4 ${CMAKE_SOURCE_DIR}/packaging/windows/VelmarAssistenza.nsi
          ${CMAKE_SOURCE_DIR}/packaging/windows/Deploy.cmake ${CMAKE_SOURCE_DIR}/packaging/windows/Sign.cmake
  COMMENT "Windows installer ${VELMAR_INSTALLER}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${VELMAR_INSTALLER})
