# Helpers every module shares: UTF-8 text, White_Space trimming, file descriptors and
# operating-system error texts.
add_library(pagora_support STATIC
  src/support/utf8.cpp
  src/support/white_space.cpp
  src/support/os_error.cpp
)
target_include_directories(pagora_support PUBLIC include)
target_link_libraries(pagora_support PRIVATE pagora_compile_options)

if(PAGORA_BUILD_TESTS)
  pagora_add_test(NAME support_tests
    SOURCES tests/support_utf8_test.cpp tests/support_white_space_test.cpp tests/support_os_error_test.cpp
    LIBS pagora_support)
endif()
