# Runs the resource generator into a scratch folder and compares its files with the committed ones.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${GENERATOR}" "${SCRATCH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
endif()
foreach(name pixelFONT1.png pixelFONT2.png Mackie1402vlzPROblack.png Quillbeck.png
             icons/16x16.png icons/32x32.png icons/48x48.png icons/128x128.png icons/256x256.png)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SCRATCH}/${name}" "${RESOURCES}/${name}"
                    RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        message(FATAL_ERROR "${name} differs from what the generator draws; regenerate it (see resources/README.md)")
    endif()
endforeach()
