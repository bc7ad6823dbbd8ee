# The imposition planner, the envelope shared by the library entries, and the planner
# library libpagora_desktop_lib.so.
add_library(pagora_planner STATIC
  src/imposition/planner_errors.cpp
  src/imposition/page_selection.cpp
  src/imposition/layout_resolution.cpp
  src/imposition/slot_order.cpp
  src/imposition/saddle_stitch_order.cpp
  src/imposition/plan_imposition.cpp
  src/imposition/plan_error_text.cpp
)
target_include_directories(pagora_planner PUBLIC include)
target_link_libraries(pagora_planner PRIVATE pagora_compile_options)

if(PAGORA_BUILD_TESTS)
  pagora_add_test(NAME planner_tests
    SOURCES tests/planner_slot_order_test.cpp tests/planner_plan_test.cpp tests/planner_property_test.cpp
    LIBS pagora_planner)
endif()

# Planner, request reader and plan writer, and the result envelope.
add_library(pagora_core STATIC
  src/c_ffi/plan_envelope.cpp
)
target_include_directories(pagora_core PUBLIC include)
target_link_libraries(pagora_core PUBLIC pagora_planner pagora_plan_json PRIVATE pagora_compile_options)

# The planner library: exactly the C and JNI entries are exported.
# It needs the JNI headers only. Without JAVA_HOME the JDK is the one whose javac is on the
# path; naming a component keeps FindJNI from also requiring AWT and the JVM library, which a
# headless JDK may lack.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(PAGORA_JAVAC javac)
  if(PAGORA_JAVAC)
    file(REAL_PATH ${PAGORA_JAVAC} pagora_javac)
    cmake_path(GET pagora_javac PARENT_PATH pagora_java_bin)
    cmake_path(GET pagora_java_bin PARENT_PATH JAVA_HOME)
  endif()
endif()
find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)
set(pagora_lib_map ${CMAKE_CURRENT_SOURCE_DIR}/src/c_ffi/pagora_desktop_lib.map)
add_library(pagora_desktop_lib SHARED
  src/c_ffi/c_entry.cpp
  src/c_ffi/jni_entry.cpp
  src/c_ffi/jni_string.cpp
)
target_include_directories(pagora_desktop_lib PUBLIC include PRIVATE src/c_ffi ${JNI_INCLUDE_DIRS})
target_link_libraries(pagora_desktop_lib PRIVATE pagora_core pagora_support pagora_compile_options)
target_link_options(pagora_desktop_lib PRIVATE
  -Wl,--version-script=${pagora_lib_map} -Wl,--no-undefined -Wl,--exclude-libs,ALL)
set_target_properties(pagora_desktop_lib PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${pagora_lib_map})
install(TARGETS pagora_desktop_lib LIBRARY DESTINATION lib)
install(FILES include/pagora_desktop_lib.h DESTINATION include)

if(PAGORA_BUILD_TESTS)
  pagora_add_test(NAME c_ffi_tests
    SOURCES tests/c_ffi_envelope_test.cpp
    LIBS pagora_core)

  # The C interface driven from C, through the shipped header and the shared library.
  find_package(Threads REQUIRED)
  add_executable(c_ffi_c_api_test tests/c_ffi_c_api_test.c)
  target_link_libraries(c_ffi_c_api_test PRIVATE pagora_desktop_lib pagora_compile_options Threads::Threads)
  add_test(NAME c_ffi_c_api COMMAND c_ffi_c_api_test)

  add_test(NAME c_ffi_exports
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/c_ffi_exports_test.sh $<TARGET_FILE:pagora_desktop_lib>)

  # The Java entry driven from Java, with the VM's JNI checks on.
  find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
  set(java_src ${CMAKE_CURRENT_SOURCE_DIR}/tests/java)
  set(java_classes ${CMAKE_CURRENT_BINARY_DIR}/java-classes)
  set(java_sources
    ${java_src}/com/korvane/pagora/bridge/JniPagoraNativeBindings.java
    ${java_src}/com/korvane/pagora/bridge/JniPagoraNativeBindingsTest.java)
  add_custom_command(OUTPUT ${java_classes}/stamp
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${java_classes} ${java_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${java_classes}/stamp
    DEPENDS ${java_sources}
    COMMENT "Compiling the Java entry test")
  add_custom_target(c_ffi_java_classes ALL DEPENDS ${java_classes}/stamp)
  add_test(NAME c_ffi_java
    COMMAND sh ${java_src}/run_java_test.sh ${Java_JAVA_EXECUTABLE} ${java_classes}
            $<TARGET_FILE_DIR:pagora_desktop_lib>)
  if(PAGORA_SANITIZE)
    # The VM is not built with the sanitizers: their runtime must be loaded before it,
    # with libstdc++ beside it so that its exception interceptors resolve. The VM uses
    # SIGSEGV itself and leaves memory for the process exit.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
      OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
      OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_tests_properties(c_ffi_java PROPERTIES ENVIRONMENT
      "LD_PRELOAD=${asan_runtime}:${cxx_runtime};ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
  endif()
endif()

if(PAGORA_FUZZ)
  add_subdirectory(fuzz)
endif()
