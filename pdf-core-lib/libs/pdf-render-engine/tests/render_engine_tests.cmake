# Tests of the session operations, the PDFium binding and PDFium rendering. Two stand-in PDFium
# libraries are built for the binding tests: one complete, one lacking FPDF_FFLDraw.
add_library(stub_pdfium_good MODULE ${CMAKE_CURRENT_LIST_DIR}/stubs/stub_pdfium.c)
add_library(stub_pdfium_missing MODULE ${CMAKE_CURRENT_LIST_DIR}/stubs/stub_pdfium.c)
target_compile_definitions(stub_pdfium_missing PRIVATE STUB_OMIT_FFLDRAW)
foreach(stub stub_pdfium_good stub_pdfium_missing)
  set_target_properties(${stub} PROPERTIES C_VISIBILITY_PRESET hidden)
  target_link_libraries(${stub} PRIVATE pagora_compile_options)
endforeach()

pagora_add_test(NAME pdf_render_engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_pdf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_size_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdfium_binding_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_session_test.cpp
  LIBS pdf_render_engine pagora_test_pdf pagora_test_text pagora_support PkgConfig::SPNG ${CMAKE_DL_LIBS})
target_include_directories(pdf_render_engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../src)
target_compile_definitions(pdf_render_engine_tests PRIVATE
  STUB_PDFIUM_GOOD="$<TARGET_FILE:stub_pdfium_good>"
  STUB_PDFIUM_MISSING="$<TARGET_FILE:stub_pdfium_missing>")
add_dependencies(pdf_render_engine_tests stub_pdfium_good stub_pdfium_missing pagora_test_fixtures)
