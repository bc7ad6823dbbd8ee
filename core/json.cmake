add_library(pagora_json STATIC
  src/json/writer.cpp
)
target_include_directories(pagora_json PUBLIC include)
target_link_libraries(pagora_json PRIVATE pagora_compile_options)
