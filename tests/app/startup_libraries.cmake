# Start-up pays for every library the executable names: the ones needed only by later features
# are loaded with their first use and must not be among them. Arguments: APP, READELF.
execute_process(COMMAND ${READELF} --dynamic ${APP} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the dynamic section of ${APP}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "no shared library named by ${APP}")
endif()
set(on_first_use libQt6WebEngine libQt6WebChannel libQt6Multimedia libcrypto libqrencode libZXing libopencore-amrnb libminizip
  libsqlite3 libqt6keychain libQt6Bluetooth libQt6Sensors libQt6WebSockets libgstreamer)
foreach(library ${on_first_use})
  if(needed MATCHES "${library}")
    message(FATAL_ERROR "${APP} loads ${library} at start-up")
  endif()
endforeach()
