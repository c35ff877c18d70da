# Starts the application with a deployment file that lacks the news role: start-up must stop at
# once with one message naming the file and the field. Arguments: APP, SOURCE, WORK.
file(READ ${SOURCE} shipped)
string(JSON broken REMOVE "${shipped}" hosts N1)
file(MAKE_DIRECTORY ${WORK})
set(deployment ${WORK}/no-news-role.json)
file(WRITE ${deployment} "${broken}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${APP} --deployment ${deployment}
                RESULT_VARIABLE result ERROR_VARIABLE stderr OUTPUT_VARIABLE stdout TIMEOUT 60)
if(result EQUAL 0)
  message(FATAL_ERROR "the application started without the news role")
endif()
string(FIND "${stderr}" "cannot start: deployment file ${deployment} lacks \"hosts\".\"N1\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no message naming the file and the field; the application said:\n${stderr}")
endif()
