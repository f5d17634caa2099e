# The Win32 build, included by the top CMakeLists.txt when the toolchain is
# cmake/mingw-i686.cmake: the add-in from the same sources as the Linux
# build, compiled against mingw-w64's windows.h into the 32-bit DLL
# tavixl.xll with its templates and strings compiled from
# resources/tavixl.rc; the host stand-in as the call library XLCALL.DLL;
# our CTL3D.DLL and CSLIDER.DLL; and the tests, which run under Wine.
enable_language(RC)

# Every program and DLL in one folder, where the platform's loader finds them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# No runtime DLLs of the compiler's (its C++ library, its threads) to carry
# beside them.
add_link_options(-static)

add_subdirectory(platform/sheet)
add_subdirectory(platform/ctl3d)
add_subdirectory(platform/cslider)

# An import library that takes stdcall entries by their plain names, as the
# DLLs export them (--kill-at), from the .def file that names them with
# their sizes: what the linker's own import libraries do not do.
#   tavixl_stdcall_imports(<name> <DLL file name> <def file>)
# makes the target <name>_imports; link ${<name>_IMPORTS} and depend on it.
function(tavixl_stdcall_imports name dll def)
  set(library ${CMAKE_BINARY_DIR}/imports/lib${name}.a)
  add_custom_command(OUTPUT ${library}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/imports
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${def} --dllname ${dll} --output-lib ${library}
    DEPENDS ${def}
    COMMENT "Import library of ${dll}")
  add_custom_target(${name}_imports DEPENDS ${library})
  set(${name}_IMPORTS ${library} PARENT_SCOPE)
endfunction()
tavixl_stdcall_imports(xlcall XLCALL.dll ${CMAKE_CURRENT_SOURCE_DIR}/platform/sheet/xlcall.def)
tavixl_stdcall_imports(ctl3d CTL3D.dll ${CMAKE_CURRENT_SOURCE_DIR}/platform/ctl3d/win32/ctl3d.def)
tavixl_stdcall_imports(cslider CSLIDER.dll
                       ${CMAKE_CURRENT_SOURCE_DIR}/platform/cslider/win32/cslider.def)

# The add-in: the same objects in a static library for the no-heap check,
# and in the DLL, which takes its templates and strings from the resource
# script and exports exactly what resources/tavixl.def lists, by its plain
# names (the entries are stdcall); DllMain is its entry.
tavixl_addin_targets(
  SOURCES ${TAVIXL_SOURCES}
  INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/platform/ctl3d/include
           ${CMAKE_CURRENT_SOURCE_DIR}/platform/cslider/include
  MODULE_SOURCES resources/tavixl.rc resources/tavixl.def
  MODULE_LIBRARIES ${xlcall_IMPORTS} ${ctl3d_IMPORTS} ${cslider_IMPORTS}
  MODULE_LINK_OPTIONS -Wl,--enable-stdcall-fixup -Wl,--no-undefined)
add_dependencies(tavixl_module xlcall_imports ctl3d_imports cslider_imports sheet ctl3d cslider)

add_subdirectory(app/common)
add_subdirectory(app/win32)

enable_testing()
add_subdirectory(tests/win32)
