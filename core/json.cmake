# The JSON module: positioned reader, parsed values, writer and data error texts.
add_library(pagora_json STATIC
  src/json/writer.cpp
  src/json/float_text.cpp
  src/json/data_error_text.cpp
  src/json/reader.cpp
  src/json/reader_string.cpp
  src/json/reader_number.cpp
  src/json/record_reader.cpp
  src/json/value.cpp
)
target_include_directories(pagora_json PUBLIC include)
target_link_libraries(pagora_json PRIVATE pagora_support pagora_compile_options)

# The planner's JSON forms: the request reader and the plan writer.
add_library(pagora_plan_json STATIC
  src/plan_json/variant_words.cpp
  src/plan_json/request_reader.cpp
  src/plan_json/plan_writer.cpp
)
target_link_libraries(pagora_plan_json PUBLIC pagora_json PRIVATE pagora_compile_options)

if(PAGORA_BUILD_TESTS)
  pagora_add_test(NAME json_tests
    SOURCES tests/json_float_text_test.cpp tests/json_data_error_text_test.cpp tests/json_value_test.cpp
    LIBS pagora_json pagora_test_text)
  pagora_add_test(NAME plan_json_tests
    SOURCES tests/plan_json_request_test.cpp tests/plan_json_write_test.cpp
    LIBS pagora_plan_json pagora_test_text)
endif()
