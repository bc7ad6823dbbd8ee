# Compile settings shared by every project target.
add_library(pagora_compile_options INTERFACE)
target_compile_options(pagora_compile_options INTERFACE
  -Wall -Wextra -Wpedantic
  # Geometry is 32-bit float arithmetic in written order; no fused multiply-adds.
  -ffp-contract=off)

if(PAGORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# pagora_add_test(NAME target SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
function(pagora_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pagora_compile_options GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "PAGORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
