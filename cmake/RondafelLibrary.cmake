# The system is built one layer at a time: each layer is an object library of the folders it
# owns and sees, through an include tree of its own, only those folders and the layers below
# it, so an include that runs up the layers does not compile. The objects of every layer then
# make one shared library, librondafel: it keeps the component registrations (static
# registrars in each component's translation unit) alive in every executable that links it.
# scripts/check-layers holds the same order, finer (the engine's own services, the game's
# folders), and names the file and line of an include against it.

# Usage requirements every layer shares: the outside libraries any layer may use.
add_library(rondafel_common INTERFACE)
target_link_libraries(rondafel_common INTERFACE
  SQLite::SQLite3 nlohmann_json::nlohmann_json fmt::fmt Threads::Threads PkgConfig::PUGIXML
  protobuf::libprotobuf-lite)
target_include_directories(rondafel_common INTERFACE ${ASIO_INCLUDE_DIR})
# Asio picks its handler allocator by whether a standard header came before it; one fixed
# choice keeps every translation unit (and the benchmarks that use Asio) in agreement.
target_compile_definitions(rondafel_common INTERFACE ASIO_DISABLE_STD_ALIGNED_ALLOC)

# rondafel_layer(NAME FOLDERS folder... [FILES_OF folder...] [EXCEPT file...]): the object
# library rondafel_NAME of the sources in FOLDERS (relative to src/, with their subfolders)
# and of the files directly in each FILES_OF folder (not its subfolders, which are other
# layers), less the EXCEPT sources (relative to src/, built elsewhere), seeing the folders
# and files of every layer declared before it in the same directory; RONDAFEL_LAYERS lists
# the libraries so far.
function(rondafel_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;FILES_OF;EXCEPT" ${ARGN})
  set(srcs)
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  set(own_files)
  foreach(folder ${L_FILES_OF})
    file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
      ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    list(APPEND own_files ${found})
    list(FILTER found INCLUDE REGEX "\\.cpp$")
    list(TRANSFORM found PREPEND ${PROJECT_SOURCE_DIR}/src/)
    list(APPEND srcs ${found})
  endforeach()
  foreach(file ${L_EXCEPT})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/${file})
  endforeach()
  set(folders ${RONDAFEL_LAYER_FOLDERS} ${L_FOLDERS})
  set(files ${RONDAFEL_LAYER_FILES} ${own_files})
  set(tree ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(entry ${folders} ${files})
    get_filename_component(parent ${tree}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${entry} ${tree}/${entry} SYMBOLIC)
  endforeach()
  add_library(rondafel_${name} OBJECT ${srcs})
  target_include_directories(rondafel_${name} PRIVATE ${tree} ${RONDAFEL_GENERATED_VERSION_DIR})
  target_link_libraries(rondafel_${name} PUBLIC rondafel_common)
  set(RONDAFEL_LAYERS ${RONDAFEL_LAYERS} rondafel_${name} PARENT_SCOPE)
  set(RONDAFEL_LAYER_FOLDERS ${folders} PARENT_SCOPE)
  set(RONDAFEL_LAYER_FILES ${files} PARENT_SCOPE)
endfunction()
