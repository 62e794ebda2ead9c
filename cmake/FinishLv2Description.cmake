# Finishes the description JUCE 7's LV2 wrapper writes for the plug-in:
#     cmake -DTTL=<bundle>/dsp.ttl -DINTEGER_PARAMETERS=<id,id> -DTOGGLE_PARAMETERS=<id,id>
#           -P FinishLv2Description.cmake
#
# - The wrapper describes a discrete parameter as an enumeration whose scale points hold
#   normalised values (0 to 1) while its range is the plain one, so hosts would offer wrong
#   values. Such parameters are left continuous for the LV2 wrapper and described here as
#   integers (atom:Int values, lv2:integer), which hosts show and automate in whole steps over
#   the plain range. The wrapper reads an incoming value of any numeric atom type.
# - A boolean parameter is described as an enumeration of two scale points over a float range,
#   which some hosts draw as a slider from 0 to 1; it is described here as a toggle (atom:Bool
#   values, lv2:toggled).
# - With no company e-mail the wrapper writes "foaf:mbox <>", which a reader resolves to the
#   description file's own path and shows as the author's e-mail. That line is dropped.
# Running it twice on the same file changes nothing the second time.
file(READ "${TTL}" text)
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" text "${text}")

# The description of a parameter: the text before it, its block up to the " ." that ends it,
# and the text from there on.
function(parameter_block parameter)
    string(FIND "${text}" "plug:${parameter}\n" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${TTL} describes no parameter ${parameter}")
    endif()
    string(SUBSTRING "${text}" ${start} -1 block)
    string(FIND "${block}" " .\n" end)
    string(SUBSTRING "${block}" 0 ${end} head)
    math(EXPR tail_start "${start} + ${end}")
    string(SUBSTRING "${text}" 0 ${start} before)
    string(SUBSTRING "${text}" ${tail_start} -1 after)
    set(before "${before}" PARENT_SCOPE)
    set(head "${head}" PARENT_SCOPE)
    set(after "${after}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" integers "${INTEGER_PARAMETERS}")
foreach(parameter IN LISTS integers)
    parameter_block(${parameter})
    if(head MATCHES "lv2:integer")
        continue() # already marked: the build ran this step before on the same file
    endif()
    string(REPLACE "rdfs:range atom:Float ;" "rdfs:range atom:Int ;" head "${head}")
    set(text "${before}${head} ;\n\tlv2:portProperty lv2:integer${after}")
endforeach()

string(REPLACE "," ";" toggles "${TOGGLE_PARAMETERS}")
foreach(parameter IN LISTS toggles)
    parameter_block(${parameter})
    if(head MATCHES "atom:Bool")
        continue() # already described as a toggle
    endif()
    string(FIND "${head}" "\tlv2:portProperty" properties)
    if(properties EQUAL -1)
        message(FATAL_ERROR "${TTL}: parameter ${parameter} has no port properties to replace")
    endif()
    string(SUBSTRING "${head}" 0 ${properties} kept)
    string(REPLACE "rdfs:range atom:Float ;" "rdfs:range atom:Bool ;" kept "${kept}")
    set(text "${before}${kept}\tlv2:portProperty lv2:toggled${after}")
endforeach()
file(WRITE "${TTL}" "${text}")
