# The portable logic, every product folder except platform/, as one static
# library: the same for the Linux programs and the Windows saver.
set(SNOWLARK_LOGIC_DIRS shell render scene snow characters music)
set(SNOWLARK_LOGIC_SOURCES)
foreach(dir IN LISTS SNOWLARK_LOGIC_DIRS)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND SNOWLARK_LOGIC_SOURCES ${dir_sources})
endforeach()
add_library(snowlark_logic STATIC ${SNOWLARK_LOGIC_SOURCES})
# The blits hand 32-byte pixel vectors only to helpers forced inline, so GCC's
# and clang's note on the calling convention for such vectors concern no actual call.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/render/blit.cpp PROPERTIES COMPILE_OPTIONS -Wno-psabi)
endif()
target_include_directories(snowlark_logic PUBLIC ${CMAKE_SOURCE_DIR})

# The texts people read, below every other room.
add_subdirectory(${CMAKE_SOURCE_DIR}/texts ${CMAKE_BINARY_DIR}/texts)
target_link_libraries(snowlark_logic PUBLIC snowlark_texts)
