# The browser build (emcmake). scripts/web configures it with:
#   GATECRASH_WEB_PREFIX  the libraries built by scripts/web-deps
#   GATECRASH_WEB_ASSETS  the generated art and sound from a desktop assetgen run
# and it makes index.html (app/web), index.js, index.wasm and index.data (the assets, fetched before start).
set(GATECRASH_WEB_PREFIX "" CACHE PATH "Libraries built for the browser by scripts/web-deps")
set(GATECRASH_WEB_ASSETS "" CACHE PATH "Generated assets (PNG, WAV) to pack")
if(NOT GATECRASH_WEB_PREFIX OR NOT GATECRASH_WEB_ASSETS)
  message(FATAL_ERROR "The browser build is configured by scripts/web")
endif()
# Ahead of emscripten's sysroot, whose SDL2 package would pull in its download-only port.
list(PREPEND CMAKE_PREFIX_PATH ${GATECRASH_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${GATECRASH_WEB_PREFIX})
set(SDL2_DIR ${GATECRASH_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
set(GATECRASH_MEDIA_LIBS SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static)
# The PNG code is header only, Debian's (libstb-dev): its folder alone, never the host's whole include tree.
set(GATECRASH_STB_INCLUDE /usr/include/stb)
if(NOT EXISTS ${GATECRASH_STB_INCLUDE}/stb_image.h)
  message(FATAL_ERROR "stb_image.h is missing from ${GATECRASH_STB_INCLUDE} (scripts/setup installs libstb-dev)")
endif()

# Paths inside the page's file system, where the packed files land.
set(GATECRASH_ASSETS_AT /assets)
set(GATECRASH_GENERATED_AT /generated)

# Engine errors are exceptions caught by the behaviour guard, so catching must work: native wasm exceptions.
# Routines chain with symmetric transfer, which this compiler lowers to wasm tail calls.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/platform/web/include)

# Debian's emscripten reads its JavaScript helpers (acorn) from Debian's node folder, which a node from
# elsewhere does not search.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

find_program(GATECRASH_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Makes `target` the page: the shell, the packed assets, the fonts cut to the game's texts.
function(gatecrash_web_page target)
  set(out ${CMAKE_BINARY_DIR}/page)
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets/*.yaml ${CMAKE_SOURCE_DIR}/assets/*.txt
       ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
       ${CMAKE_SOURCE_DIR}/engine/*.cpp)
  set(font_files ${fonts}/primary.ttf ${fonts}/fallback.ttf)
  add_custom_command(
    OUTPUT ${font_files}
    COMMAND ${GATECRASH_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py --out ${fonts}
            --texts ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/engine
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${text_sources}
    COMMENT "Cutting the fonts down to the game's texts"
    VERBATIM)
  add_custom_target(web_fonts DEPENDS ${font_files})
  add_dependencies(${target} web_fonts)

  set(music ${CMAKE_BINARY_DIR}/music)
  file(GLOB tunes CONFIGURE_DEPENDS ${GATECRASH_WEB_ASSETS}/music/*)
  add_custom_command(
    OUTPUT ${music}.stamp
    COMMAND ${GATECRASH_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/shrink_music.py ${GATECRASH_WEB_ASSETS}/music ${music}
            --stamp ${music}.stamp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/shrink_music.py ${tunes}
    COMMENT "Halving the music for the download"
    VERBATIM)
  add_custom_target(web_music DEPENDS ${music}.stamp)
  add_dependencies(${target} web_music)

  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${GATECRASH_WEB_ASSETS}/*)
  set(shell ${CMAKE_SOURCE_DIR}/app/web/index.html)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out}
    LINK_DEPENDS "${shell};${font_files};${music}.stamp;${packed}")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    # The generators' sources are read at build time only.
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/art/*.txt"
    "SHELL:--preload-file ${GATECRASH_WEB_ASSETS}@/generated"
    "SHELL:--exclude-file ${GATECRASH_WEB_ASSETS}/music/*"
    "SHELL:--preload-file ${music}@/generated/music"
    "SHELL:--preload-file ${fonts}@/fonts"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sMAX_WEBGL_VERSION=2
    # SDL's audio resumes the page's audio context on the first touch, click or key through a helper of
    # emscripten's that its port would ask for; the page's test reads the log through FS.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library_funcs.txt
    -sEXPORTED_RUNTIME_METHODS=@${CMAKE_SOURCE_DIR}/app/web/runtime_methods.txt)
  # The page itself is ours, copied as it is (emscripten's own page step would rewrite it).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${shell} ${out}/index.html VERBATIM)
endfunction()
