# cmake -DFRONTEND_DIR=... -DDIST_DIR=... -DNPM=... -P frontend_build.cmake
# Installs the front end's locked packages when they are missing or stale, then builds it
# into DIST_DIR. Several build folders may share one source tree, so npm runs under a lock.
string(MD5 lock_name "${FRONTEND_DIR}")
set(lock_file "/tmp/pagora-frontend-${lock_name}.lock")
file(LOCK "${lock_file}" GUARD PROCESS TIMEOUT 600)

set(installed "${FRONTEND_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${installed}" OR "${FRONTEND_DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
    WORKING_DIRECTORY "${FRONTEND_DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${FRONTEND_DIR}")
  endif()
endif()

execute_process(COMMAND "${NPM}" run build -- --outDir "${DIST_DIR}" --emptyOutDir
  WORKING_DIRECTORY "${FRONTEND_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the front-end build failed in ${FRONTEND_DIR}")
endif()
