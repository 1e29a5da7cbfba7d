# The page: the portable logic and the shell on the browser's platform,
# compiled to WebAssembly with Emscripten (no SDL), with the resources
# compiled in. Writes snowlark.js and snowlark.wasm; the page's own files
# are copied beside them into web/.
include(${CMAKE_SOURCE_DIR}/cmake/PortableLogic.cmake)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SNOWLARK_WEB_RESOURCES ${CMAKE_BINARY_DIR}/generated/embedded_table.cpp)
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/manifest.txt manifest_lines REGEX "^[0-9]")
set(resource_files)
foreach(line IN LISTS manifest_lines)
  string(REGEX MATCH "^[0-9]+[ \t]+[0-9]+[ \t]+(.+)$" _ ${line})
  list(APPEND resource_files ${CMAKE_SOURCE_DIR}/resources/${CMAKE_MATCH_1})
endforeach()
add_custom_command(
  OUTPUT ${SNOWLARK_WEB_RESOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/platform/web/embed_resources.py
          ${CMAKE_SOURCE_DIR}/resources/manifest.txt ${SNOWLARK_WEB_RESOURCES}
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/embed_resources.py ${CMAKE_SOURCE_DIR}/resources/manifest.txt
          ${resource_files}
  COMMENT "Compiling the resources in")

file(GLOB PLATFORM_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/common/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/common/headless/*.cpp)
list(REMOVE_ITEM PLATFORM_COMMON_SOURCES ${CMAKE_SOURCE_DIR}/platform/common/fluid_gm_synth.cpp)
file(GLOB PLATFORM_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
list(REMOVE_ITEM PLATFORM_WEB_SOURCES ${CMAKE_SOURCE_DIR}/platform/web/web_main.cpp)
add_library(snowlark_platform_web STATIC ${PLATFORM_WEB_SOURCES} ${PLATFORM_COMMON_SOURCES} ${SNOWLARK_WEB_RESOURCES})
target_include_directories(snowlark_platform_web PUBLIC ${CMAKE_SOURCE_DIR})

# The wasm and its loader, with the entry points the page's script calls.
add_executable(snowlark ${CMAKE_SOURCE_DIR}/platform/web/web_main.cpp)
# The two libraries call each other: list them twice for the linker.
target_link_libraries(snowlark PRIVATE snowlark_logic snowlark_platform_web snowlark_logic snowlark_platform_web)
target_link_options(snowlark PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createSnowlark -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=HEAPU8 -sINITIAL_MEMORY=16MB -sFILESYSTEM=0)
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/web/web_bulk_memory.cpp PROPERTIES COMPILE_OPTIONS -mbulk-memory)
