# cmake --install of the Windows build into a scratch prefix: the zip holds
# the DLL and the manual's folder with the page, its pictures and the licence,
# the licence as the source tree has it, the .clap beside them, and the VST 3
# bundle with its own copy of that folder beside its library.
# Variables: BUILD (the build directory), PREFIX (scratch, replaced), ZIP, LICENSE (the source's).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} COMMAND_ERROR_IS_FATAL ANY
                OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP} WORKING_DIRECTORY ${PREFIX}
                OUTPUT_VARIABLE Listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" Listing "${Listing}")
string(REPLACE "\n" ";" Entries "${Listing}")
list(FILTER Entries EXCLUDE REGEX "/$")
list(SORT Entries)
set(Vst3 "Ombrel Leveling Amplifier.vst3/Contents/x86_64-win")
set(Expected "Ombrel Leveling Amplifier.clap" "${Vst3}/Ombrel Leveling Amplifier.vst3"
             "${Vst3}/ombrel-leveling-amplifier/LICENSE" "${Vst3}/ombrel-leveling-amplifier/editor.png"
             "${Vst3}/ombrel-leveling-amplifier/manual.html" "${Vst3}/ombrel-leveling-amplifier/static-curve.png"
             OmbrelLevelingAmplifier.dll ombrel-leveling-amplifier/LICENSE ombrel-leveling-amplifier/editor.png
             ombrel-leveling-amplifier/manual.html ombrel-leveling-amplifier/static-curve.png)
if(NOT Entries STREQUAL Expected)
  message(FATAL_ERROR "${ZIP} holds\n  ${Entries}\nnot\n  ${Expected}")
endif()
file(READ ${PREFIX}/ombrel-leveling-amplifier/LICENSE Installed)
file(READ ${LICENSE} Source)
if(NOT Installed STREQUAL Source)
  message(FATAL_ERROR "the package's LICENSE is not ${LICENSE}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "${ZIP}: ${Entries}")
