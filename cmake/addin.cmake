# The add-in's targets, made the same way for both platforms:
#   tavixl_objects       its objects, compiled once;
#   tavixl_addin         a static library of those objects, which the tests link;
#   tavixl_module        the loadable module tavixl.xll, of the same objects;
#   tavixl_host_headers  the two headers of the add-in a host program may include.
#
#   tavixl_addin_targets(SOURCES <file>...
#                        [INCLUDES <folder>...] [LIBRARIES <library>...]
#                        [MODULE_SOURCES <file>...] [MODULE_LIBRARIES <library>...]
#                        [MODULE_LINK_OPTIONS <option>...])
# SOURCES, INCLUDES and LIBRARIES are the objects' sources and what they are
# compiled and linked against; the MODULE_ arguments are what the module
# adds of its own.
function(tavixl_addin_targets)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" ""
    "SOURCES;INCLUDES;LIBRARIES;MODULE_SOURCES;MODULE_LIBRARIES;MODULE_LINK_OPTIONS")

  # Plain procedural code that takes no heap memory and throws nothing. Its
  # asserts stay on in every build type: the tests run the optimised build.
  add_library(tavixl_objects OBJECT ${ARG_SOURCES})
  target_include_directories(tavixl_objects PUBLIC ${PROJECT_SOURCE_DIR} ${ARG_INCLUDES})
  target_compile_options(tavixl_objects PRIVATE -fno-exceptions -fno-rtti -UNDEBUG)
  set_target_properties(tavixl_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(tavixl_objects PUBLIC ${ARG_LIBRARIES})

  add_library(tavixl_addin STATIC $<TARGET_OBJECTS:tavixl_objects>)
  target_link_libraries(tavixl_addin PUBLIC tavixl_objects)

  add_library(tavixl_module SHARED $<TARGET_OBJECTS:tavixl_objects> ${ARG_MODULE_SOURCES})
  set_target_properties(tavixl_module PROPERTIES OUTPUT_NAME tavixl PREFIX "" SUFFIX ".xll")
  target_link_libraries(tavixl_module PRIVATE tavixl_objects ${ARG_MODULE_LIBRARIES})
  target_link_options(tavixl_module PRIVATE ${ARG_MODULE_LINK_OPTIONS})

  # A host program knows the add-in's control ids and where its settings
  # live, and nothing else of it: a folder of its own holds links to just
  # those two headers, which include nothing of the add-in's.
  set(folder ${CMAKE_BINARY_DIR}/tavixl_host_headers)
  foreach(header resources/resource_ids.h settings/settings_file.h)
    get_filename_component(header_folder ${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC)
  endforeach()
  add_library(tavixl_host_headers INTERFACE)
  target_include_directories(tavixl_host_headers INTERFACE ${folder})
endfunction()
