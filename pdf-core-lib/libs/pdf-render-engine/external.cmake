# External renderer fallback: FOLVIO_PDF_RENDERER, pdftoppm, mutool in a private workspace.
target_sources(pdf_render_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/external/child_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/external/fallback_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/external/render_workspace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/external/renderer_candidate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/external/renderer_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/external/renderer_exit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/external/external_renderers.cpp
)
target_include_directories(pdf_render_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)

if(PAGORA_BUILD_TESTS)
  pagora_add_test(NAME pdf_render_external_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/external_renderer_exit_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/external_renderers_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/fallback_page_edge_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/test_pdf.cpp
    LIBS pdf_render_engine pdf_render_contract pagora_test_pdf PkgConfig::SPNG)
  target_include_directories(pdf_render_external_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)
  target_compile_definitions(pdf_render_external_tests PRIVATE
    PDF_RENDER_ENGINE_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/tests/data")
endif()
