# The tests of the Windows build, cross-built with MinGW-w64 and run under Wine by this tree's
# ctest: the engine, the files, the takes, the settings and the converter, on the real processor.
add_executable(quillbeck_tests ${QUILLBECK_UNIT_TEST_SOURCES})
target_include_directories(quillbeck_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillbeck_tests PRIVATE quillbeck_shared GTest::gtest)
# Paths the tests open, as Wine names this machine's root: drive Z:.
add_dependencies(quillbeck_tests QUILLBECK_Standalone)
target_compile_definitions(quillbeck_tests PRIVATE QUILLBECK_APP="Z:$<TARGET_FILE:QUILLBECK_Standalone>"
                                                  QUILLBECK_TEST_DATA_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/data"
                                                  QUILLBECK_MAN_PAGE="Z:${PROJECT_SOURCE_DIR}/packaging/quillbeck.1")
# Wine delivers one thread's messages to another (JUCE's timers, async calls) only with a display:
# the test command runs this tree's ctest under xvfb-run.
gtest_discover_tests(quillbeck_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)

# What Windows has no counterpart of stays with the Linux build, said here as skipped.
foreach(linux_only
        "realtime_allocation_hooks|the audio thread's allocations and locks counted through dlsym hooks"
        "panel_and_widgets|the panel and widget tests, painted through JUCE's X11 peer (the panel is photographed below)"
        "converter_safety|the converter's hostile cases, made with a POSIX shell, links, signals and tmpfs mounts"
        "independent_readers|sox, libsndfile's tools, ffprobe, openmpt123 and xmp reading our files")
    string(REPLACE "|" ";" linux_only "${linux_only}")
    list(GET linux_only 0 name)
    list(GET linux_only 1 what)
    add_test(NAME linux_only_${name} COMMAND ${CMAKE_COMMAND} -E echo "Linux only: ${what}")
    set_tests_properties(linux_only_${name} PROPERTIES SKIP_REGULAR_EXPRESSION "Linux only")
endforeach()

# Nothing but Windows' own DLLs at run time.
add_test(NAME windows_programs_import_only_windows_dlls
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/imports-test.sh ${CMAKE_OBJDUMP}
                 $<TARGET_FILE:QUILLBECK_Standalone> $<TARGET_FILE:QUILLBECK_VST3>)

# The converter under Wine writes what the Linux build writes, byte for byte.
set(QUILLBECK_LINUX_APP "" CACHE FILEPATH "The Linux build's stand-alone app, for the converter's comparison")
if(QUILLBECK_LINUX_APP)
    # The Linux build's quillbeck_read_as_floats sits in its tests folder.
    get_filename_component(linux_build "${QUILLBECK_LINUX_APP}/../../../.." ABSOLUTE)
    add_test(NAME windows_converter_writes_the_linux_bytes
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/converter-parity.sh ${QUILLBECK_LINUX_APP}
                     $<TARGET_FILE:QUILLBECK_Standalone> ${CMAKE_CURRENT_BINARY_DIR}/converter-parity
                     ${linux_build}/tests/quillbeck_read_as_floats $<TARGET_FILE:quillbeck_read_as_floats>)
    set_tests_properties(windows_converter_writes_the_linux_bytes PROPERTIES TIMEOUT 900)
endif()

# Audio under Wine: the app records a sine that comes through Wine's ALSA driver from JACK.
if(QUILLBECK_LINUX_APP)
    add_test(NAME windows_app_records_through_wine_audio
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/app-audio-test.sh $<TARGET_FILE:QUILLBECK_Standalone>
                     ${QUILLBECK_LINUX_APP} ${CMAKE_BINARY_DIR}/panel-layout.sh ${CMAKE_CURRENT_BINARY_DIR}/app-audio)
    # Alone: another Wine program beside it slows the app and its input down.
    set_tests_properties(windows_app_records_through_wine_audio PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()

# The app's window under Wine on Xvfb: the panel is the Linux golden picture.
add_test(NAME windows_app_panel_is_the_linux_golden
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/app-panel-test.sh $<TARGET_FILE:QUILLBECK_Standalone>
                 ${CMAKE_CURRENT_SOURCE_DIR}/editor/golden ${CMAKE_BINARY_DIR}/panel-layout.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/app-panel ${PROJECT_SOURCE_DIR}/docs/pictures/windows.png)
set_tests_properties(windows_app_panel_is_the_linux_golden PROPERTIES TIMEOUT 600)

# The installer, silently, and its uninstaller.
add_test(NAME windows_installer_installs_and_uninstalls
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer-test.sh ${QUILLBECK_INSTALLER}
                 $<TARGET_FILE:QUILLBECK_Standalone>
                 $<GENEX_EVAL:$<TARGET_PROPERTY:QUILLBECK_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>
                 ${CMAKE_CURRENT_BINARY_DIR}/installer)
set_tests_properties(windows_installer_installs_and_uninstalls PROPERTIES TIMEOUT 900)
