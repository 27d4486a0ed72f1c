# The layering of the libraries, as the build enforces it.
#
# Code includes a library's headers by its folder: "DSP/LevelingAmplifier.h", "VST/VSTEffect.h". Each library
# has an include root of its own in the build tree that holds only its folder (a symbolic link into Source/),
# and links the libraries below it that it may use. So neither its own sources nor its users reach the headers
# of a library they do not link: a wrong include fails to compile. Tests/Layering checks each root.
#
# A new library Source/<Folder>: add_subdirectory(Source/<Folder>) in the top-level CMakeLists.txt, and there
#   ombrel_library(ombrel_<folder> ROOT <Folder> DEPS <the libraries it may use> SOURCES <files>)
# then a line for it in Tests/Layering/CMakeLists.txt.

set(OMBREL_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# ombrel_include_root(<Target> <PUBLIC|INTERFACE> <Path>...): gives Target the include root
# ${OMBREL_INCLUDE_ROOTS}/<Target>, holding a link to each Source/<Path> (a folder, or a single header) under
# the same relative path.
function(ombrel_include_root Target Scope)
  set(Root ${OMBREL_INCLUDE_ROOTS}/${Target})
  foreach(Path IN LISTS ARGN)
    get_filename_component(Parent ${Root}/${Path} DIRECTORY)
    file(MAKE_DIRECTORY ${Parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/Source/${Path} ${Root}/${Path} SYMBOLIC)
  endforeach()
  target_include_directories(${Target} ${Scope} ${Root})
endfunction()

# ombrel_library(<Target> ROOT <Folder> [DEPS <Target>...] SOURCES <File>...): the static library of
# Source/<Folder>, its headers included as "<Folder>/<Header>.h", seeing and linking DEPS and nothing else.
function(ombrel_library Target)
  cmake_parse_arguments(PARSE_ARGV 1 Lib "" "ROOT" "DEPS;SOURCES")
  if(Lib_UNPARSED_ARGUMENTS OR NOT Lib_ROOT OR NOT Lib_SOURCES)
    message(FATAL_ERROR "ombrel_library(${Target}): ROOT <Folder> [DEPS ...] SOURCES ... expected")
  endif()
  add_library(${Target} STATIC ${Lib_SOURCES})
  ombrel_include_root(${Target} PUBLIC ${Lib_ROOT})
  target_link_libraries(${Target} PUBLIC ${Lib_DEPS})
endfunction()
