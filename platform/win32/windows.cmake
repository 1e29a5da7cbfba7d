# The native Windows saver, snowlark.scr: the portable logic on the Win32
# platform, with the resources compiled in by the resource script. The
# recorder and the desktop platform are Linux programs and are not built here.
enable_language(RC)

include(${CMAKE_SOURCE_DIR}/cmake/PortableLogic.cmake)

# Dialog 101 is written from its text form, the one source of its layout.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SNOWLARK_DIALOG_RC ${CMAKE_BINARY_DIR}/generated/settings_dialog.rc)
add_custom_command(
  OUTPUT ${SNOWLARK_DIALOG_RC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/platform/win32/dialog_rc.py
          ${CMAKE_SOURCE_DIR}/resources/settings_dialog.txt ${SNOWLARK_DIALOG_RC}
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/dialog_rc.py ${CMAKE_SOURCE_DIR}/resources/settings_dialog.txt
  COMMENT "Writing the settings dialog resource")
add_custom_target(snowlark_dialog_rc DEPENDS ${SNOWLARK_DIALOG_RC})

file(GLOB PLATFORM_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
list(REMOVE_ITEM PLATFORM_WIN32_SOURCES ${CMAKE_SOURCE_DIR}/platform/win32/main.cpp)
# Of the shared platform code, only the bounded text copies.
add_library(snowlark_platform_win32 STATIC ${PLATFORM_WIN32_SOURCES}
            ${CMAKE_SOURCE_DIR}/platform/common/whole_characters.cpp)
target_include_directories(snowlark_platform_win32 PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(snowlark_platform_win32 PUBLIC winmm comctl32)

set(SNOWLARK_RC ${CMAKE_SOURCE_DIR}/platform/win32/snowlark.rc)
file(GLOB SNOWLARK_RESOURCE_FILES ${CMAKE_SOURCE_DIR}/resources/* ${CMAKE_SOURCE_DIR}/platform/win32/snowlark.manifest)
set_source_files_properties(${SNOWLARK_RC} PROPERTIES OBJECT_DEPENDS "${SNOWLARK_RESOURCE_FILES};${SNOWLARK_DIALOG_RC}")

add_executable(snowlark WIN32 platform/win32/main.cpp ${SNOWLARK_RC})
add_dependencies(snowlark snowlark_dialog_rc)
# windres finds the resource files below the source folder and the dialog in
# the generated folder.
target_include_directories(snowlark PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
set_target_properties(snowlark PROPERTIES SUFFIX ".scr")
# No symbols in the shipped file.
target_link_options(snowlark PRIVATE $<$<CONFIG:Release>:-s>)
target_link_libraries(snowlark PRIVATE
  "$<LINK_GROUP:RESCAN,snowlark_logic,snowlark_platform_win32>" winmm comctl32)

if(SNOWLARK_TESTS)
  add_subdirectory(tests/windows)
endif()
