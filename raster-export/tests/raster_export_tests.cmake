# Tests see the private headers beside the sources.
find_package(ZLIB REQUIRED)
pagora_add_test(NAME raster_export_tests
  SOURCES
    tests/cell_operators_test.cpp
    tests/page_number_test.cpp
    tests/pdf_writer_test.cpp
    tests/png_decode_test.cpp
    tests/sheet_preparation_test.cpp
    tests/export_test.cpp
    tests/replace_target_test.cpp
    tests/summary_test.cpp
    tests/pixel_path_test.cpp
    tests/test_support.cpp
  LIBS raster_export pdf_render_engine pagora_test_pdf ZLIB::ZLIB PkgConfig::SPNG)
target_include_directories(raster_export_tests PRIVATE src tests)
