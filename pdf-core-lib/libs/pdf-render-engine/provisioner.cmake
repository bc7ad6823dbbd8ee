# PDFium provisioner: explicit path, per-user cache, verified HTTPS download; library trust checks.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)

target_sources(pdf_render_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/library_trust.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/sha256.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/https_download.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/archive_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/staged_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/private_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/verified_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/provisioner_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provisioner/provisioner.cpp
)
target_include_directories(pdf_render_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)
target_link_libraries(pdf_render_engine PRIVATE CURL::libcurl OpenSSL::Crypto PkgConfig::LIBARCHIVE)

if(PAGORA_BUILD_TESTS)
  pagora_add_test(NAME pdf_render_provisioner_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/provisioner_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/provisioner_test_support.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/library_trust_test.cpp
    LIBS pdf_render_engine pagora_support PkgConfig::LIBARCHIVE OpenSSL::SSL)
  target_include_directories(pdf_render_provisioner_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)
endif()
