# Tests of the shell. The window tests start the program under Xvfb through WebKitWebDriver.
set(shell_test_gen ${CMAKE_CURRENT_BINARY_DIR}/tests-generated)
file(MAKE_DIRECTORY ${shell_test_gen})
file(GLOB fixture_inputs CONFIGURE_DEPENDS ${fixture_dist}/* ${fixture_dist}/assets/*)
add_custom_command(OUTPUT ${shell_test_gen}/fixture_assets.cpp
  COMMAND pagora_assetgen ${fixture_dist} ${shell_test_gen}/fixture_assets.cpp make_fixture_asset_table
  DEPENDS pagora_assetgen ${fixture_inputs} VERBATIM)

pagora_add_test(NAME shell_asset_tests
  SOURCES tests/embedded_asset_table_test.cpp tests/asset_request_test.cpp ${shell_test_gen}/fixture_assets.cpp
  LIBS pagora_shell_assets pagora_shell_assetgen_lib)
target_compile_definitions(shell_asset_tests PRIVATE
  PAGORA_FIXTURE_DIST="${fixture_dist}")

pagora_add_test(NAME shell_assetgen_tests
  SOURCES tests/front_end_output_test.cpp tests/perfect_hash_builder_test.cpp
  LIBS pagora_shell_assetgen_lib)

pagora_add_test(NAME shell_embedded_frontend_tests
  SOURCES tests/embedded_frontend_test.cpp
  LIBS pagora_shell_frontend pagora_shell_assetgen_lib)
target_compile_definitions(shell_embedded_frontend_tests PRIVATE
  PAGORA_EMBEDDED_DIST="${PAGORA_EMBEDDED_FRONTEND_DIST}")

pagora_add_test(NAME shell_core_tests
  SOURCES tests/app_context_test.cpp tests/startup_thread_test.cpp tests/permission_authority_test.cpp
    tests/bridge_message_test.cpp tests/command_queue_test.cpp tests/command_bridge_test.cpp tests/held_input_test.cpp
    tests/launch_options_test.cpp tests/dialog_script_test.cpp ${shell_test_gen}/fixture_assets.cpp
  LIBS pagora_shell_core)
target_compile_definitions(shell_core_tests PRIVATE PAGORA_SHELL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")

add_executable(pagora_shell_window_test_app tests/window_test_app.cpp ${shell_test_gen}/fixture_assets.cpp)
target_link_libraries(pagora_shell_window_test_app PRIVATE pagora_shell_gtk pagora_compile_options)

# The window tests need Xvfb and WebKitWebDriver (scripts/install-deps.sh installs both).
# Each runs a display, a driver and the web view's processes: two cores' worth, so that a
# parallel run does not starve their timing.
find_program(PYTHON3 python3)
find_program(WEBKIT_WEBDRIVER WebKitWebDriver)
find_program(XVFB Xvfb)
find_program(XDOTOOL xdotool)
find_program(OPENBOX openbox)
if(PYTHON3 AND WEBKIT_WEBDRIVER AND XVFB)
  add_test(NAME shell_window_bridge_test
    COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/window_test.py
      $<TARGET_FILE:pagora_shell_window_test_app> --scripted)
  set_tests_properties(shell_window_bridge_test PROPERTIES TIMEOUT 180 LABELS window PROCESSORS 2)
  if(TARGET pagora_desktop)
    add_test(NAME shell_window_program_test
      COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/window_test.py
        $<TARGET_FILE:pagora_desktop> --screenshot ${CMAKE_CURRENT_BINARY_DIR}/pagora_desktop_window.png)
    set_tests_properties(shell_window_program_test PROPERTIES TIMEOUT 180 LABELS window PROCESSORS 2)

    # The front end in the program with real PDFs; the dialogs are answered from a script.
    find_program(QPDF qpdf)
    # Unusual documents, the reading view in a narrow and a wide window, and the whole layout
    # flow on a 14-page paper, on documents the build writes.
    if(QPDF AND TARGET pagora_test_fixtures)
      add_dependencies(pagora_shell_window_test_app pagora_test_fixtures)  # the end-to-end runs need the documents
      foreach(suite documents reading dialogs)
        add_test(NAME shell_frontend_e2e_${suite}_test
          COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/frontend_e2e_test.py $<TARGET_FILE:pagora_desktop>
            --fixtures ${PAGORA_FIXTURE_DIR} --screenshots ${CMAKE_CURRENT_BINARY_DIR}/frontend-e2e ${suite})
        set_tests_properties(shell_frontend_e2e_${suite}_test PROPERTIES TIMEOUT 120 LABELS window PROCESSORS 2)
      endforeach()
      add_test(NAME shell_frontend_e2e_layout_test
        COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/frontend_e2e_test.py $<TARGET_FILE:pagora_desktop>
          --paper ${PAGORA_FIXTURE_DIR}/paper-14.pdf --screenshots ${CMAKE_CURRENT_BINARY_DIR}/frontend-e2e layout)
      set_tests_properties(shell_frontend_e2e_layout_test PROPERTIES TIMEOUT 120 LABELS window PROCESSORS 2)
      # The source grid dragged by its scroll bar with the mouse, and the window enlarged, in a window manager.
      if(XDOTOOL AND OPENBOX)
        add_test(NAME shell_frontend_e2e_thumbnails_test
          COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/frontend_e2e_test.py $<TARGET_FILE:pagora_desktop>
            --fixtures ${PAGORA_FIXTURE_DIR} --screenshots ${CMAKE_CURRENT_BINARY_DIR}/frontend-e2e thumbnails)
        set_tests_properties(shell_frontend_e2e_thumbnails_test PROPERTIES TIMEOUT 120 LABELS window PROCESSORS 2)
      else()
        message(STATUS "xdotool or openbox missing: the end-to-end test of the source grid's thumbnails is left out")
      endif()
      # The same flow on a paper from the shared PDFs; skipped by name where they are absent.
      add_test(NAME shell_frontend_e2e_layout_corpus_test
        COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/frontend_e2e_test.py $<TARGET_FILE:pagora_desktop>
          --paper ${PAGORA_CORPUS_DIR}/tracemonkey.pdf --skip-if-missing
          --screenshots ${CMAKE_CURRENT_BINARY_DIR}/frontend-e2e-corpus layout)
      set_tests_properties(shell_frontend_e2e_layout_corpus_test PROPERTIES TIMEOUT 120 LABELS window PROCESSORS 2
        SKIP_RETURN_CODE 77)
    else()
      message(STATUS "qpdf or the test documents missing: the end-to-end tests of the front end are left out")
    endif()

    # GTK's own file chooser in a window manager, answered with key presses: the dialogs leave
    # the screen before the work they start.
    if(XDOTOOL AND OPENBOX AND TARGET pagora_test_fixtures)
      # One launch of the program with GTK's real chooser, driven by `script`.
      function(pagora_add_dialog_test name script timeout)
        add_test(NAME ${name}
          COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/${script} $<TARGET_FILE:pagora_desktop>
            --fixtures ${PAGORA_FIXTURE_DIR})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS window PROCESSORS 2 ${ARGN})
      endfunction()
      # The longest window test: COST starts it among the first.
      pagora_add_dialog_test(shell_dialog_close_test dialog_close_test.py 300 COST 1000)
      # The chooser answered from the keyboard: the focus comes back to the button that opened it.
      pagora_add_dialog_test(shell_dialog_focus_test dialog_focus_test.py 180)
      # The dialogs' words in C, zh_CN.UTF-8, zh_TW.UTF-8 and de_DE.UTF-8, and the front/back export's
      # question whether to replace; the words are read through the accessibility tree.
      pagora_add_dialog_test(shell_dialog_words_test dialog_words_test.py 300 COST 500)
      # Clicks made while an export holds the window, with the real chooser, and a click weeks after a hold.
      pagora_add_dialog_test(shell_held_input_test held_input_window_test.py 180 COST 500)
    else()
      message(STATUS "xdotool, openbox or the test documents missing: the test of the real file dialogs is left out")
    endif()

    # On a Wayland desktop with XWayland the window runs on X11; on Wayland alone it still starts.
    find_program(WESTON weston)
    find_program(XWAYLAND Xwayland)
    if(XDOTOOL AND WESTON AND XWAYLAND)
      add_test(NAME shell_xwayland_window_test
        COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/xwayland_window_test.py $<TARGET_FILE:pagora_desktop>)
      set_tests_properties(shell_xwayland_window_test PROPERTIES TIMEOUT 120 LABELS window PROCESSORS 2
        SKIP_RETURN_CODE 77)
    else()
      message(STATUS "xdotool, weston or Xwayland missing: the test of the window on a Wayland desktop is left out")
    endif()
  endif()
else()
  message(STATUS "python3, Xvfb or WebKitWebDriver missing: the window tests are left out")
endif()
if(PYTHON3 AND TARGET pagora_desktop)
  add_test(NAME shell_startup_failure_test
    COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tests/startup_failure_test.py $<TARGET_FILE:pagora_desktop>)
  set_tests_properties(shell_startup_failure_test PROPERTIES TIMEOUT 60)
endif()
