# The tests of the Windows build, cross-built with MinGW-w64 and run under Wine by this tree's
# ctest: the engine, the files, the takes, the settings and the converter, on the real processor.
add_executable(quillbeck_tests
    support/TestMain.cpp
    engine/ProcessorShellTest.cpp
    engine/AmigaRateTest.cpp
    engine/CapturePathTest.cpp
    engine/RecorderTest.cpp
    engine/PlaybackTest.cpp
    engine/LoopedPlaybackTest.cpp
    engine/NotePlayingTest.cpp
    engine/NormaliseTest.cpp
    engine/TakeHandoverTest.cpp
    engine/BadInputTest.cpp
    engine/TriggeredRecordingTest.cpp
    engine/HoldScheduleTest.cpp
    engine/CleanSamplingTest.cpp
    engine/DitherTest.cpp
    engine/ProTrackerPeriodsTest.cpp
    engine/FineTuneTest.cpp
    dsp/AmigaOutputModelTest.cpp
    dsp/BlockStateSpaceTest.cpp
    dsp/PitchDetectorTest.cpp
    dsp/BandLimitedInterpolatorTest.cpp
    files/SampleFileTest.cpp
    files/ProTrackerModuleTest.cpp
    files/StateTest.cpp
    files/StateFuzzTest.cpp
    files/FileLoadTest.cpp
    files/SafeFileWriteTest.cpp
    files/ReaderFuzzTest.cpp
    fuzz/ReaderFuzz.cpp
    session/AudioInputWatchTest.cpp
    session/TransportSessionTest.cpp
    takes/TakeStateTest.cpp
    takes/TakeHistoryTest.cpp
    takes/TakeEditsTest.cpp
    takes/TakeKitTest.cpp
    takes/KitTakeTest.cpp
    takes/TakeSetTest.cpp
    takes/TakeToolsTest.cpp
    takes/TakeFolderTest.cpp
    convert/ConvertOptionsTest.cpp
    convert/ConverterTest.cpp)
target_include_directories(quillbeck_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillbeck_tests PRIVATE quillbeck_shared GTest::gtest)
# Paths the tests open, as Wine names this machine's root: drive Z:.
add_dependencies(quillbeck_tests QUILLBECK_Standalone)
target_compile_definitions(quillbeck_tests PRIVATE QUILLBECK_APP="Z:$<TARGET_FILE:QUILLBECK_Standalone>"
                                                  QUILLBECK_TEST_DATA_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/data"
                                                  QUILLBECK_MAN_PAGE="Z:${PROJECT_SOURCE_DIR}/packaging/quillbeck.1")
gtest_discover_tests(quillbeck_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
