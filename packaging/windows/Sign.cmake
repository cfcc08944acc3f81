# Signs one Windows executable in place with osslsigncode (Authenticode, SHA-256): the same
# command for the launcher, the installer and the signing test.
#   cmake -DOSSLSIGNCODE=... -DCERTIFICATE=... -DKEY=... [-DTIMESTAMP_URL=...] -DFILE=... -P Sign.cmake
set(timestamp)
if(TIMESTAMP_URL)
  set(timestamp -ts "${TIMESTAMP_URL}")
endif()
file(REMOVE "${FILE}.signed")
execute_process(
  COMMAND "${OSSLSIGNCODE}" sign -certs "${CERTIFICATE}" -key "${KEY}" -n "Velmar Assistenza" -h sha256
          ${timestamp} -in "${FILE}" -out "${FILE}.signed"
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  file(REMOVE "${FILE}.signed")
  message(FATAL_ERROR "signing ${FILE} failed:\n${output}")
endif()
file(RENAME "${FILE}.signed" "${FILE}")
