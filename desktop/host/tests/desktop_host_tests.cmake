# Unit tests of the host's building blocks, and black-box tests through the headless driver.
pagora_add_test(NAME desktop_host_tests
  SOURCES
    tests/page_list_test.cpp
    tests/request_readers_test.cpp
    tests/result_writers_test.cpp
    tests/file_names_test.cpp
    tests/document_state_test.cpp
    tests/page_image_test.cpp
    tests/link_command_test.cpp
    tests/lp_printer_test.cpp
  LIBS pagora_desktop_host pdf_render_contract raster_export pagora_test_text PkgConfig::GIO)
target_include_directories(desktop_host_tests PRIVATE src)

pagora_add_test(NAME desktop_host_driver_tests
  SOURCES
    tests/driver_client.cpp
    tests/driver_fixture.cpp
    tests/test_pdf.cpp
    tests/driver_dispatch_test.cpp
    tests/driver_document_test.cpp
    tests/driver_plan_test.cpp
    tests/driver_export_test.cpp
    tests/driver_print_link_test.cpp
    tests/driver_cups_print_test.cpp
  LIBS pagora_desktop_host pagora_planner pagora_plan_json pagora_test_pdf pagora_test_text PkgConfig::GIO)
target_include_directories(desktop_host_driver_tests PRIVATE src)
target_compile_definitions(desktop_host_driver_tests PRIVATE
  PAGORA_HOST_DRIVER="$<TARGET_FILE:pagora_host_driver>")
add_dependencies(desktop_host_driver_tests pagora_host_driver pagora_test_fixtures)
