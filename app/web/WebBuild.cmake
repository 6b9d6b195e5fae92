# The browser build: index.html, index.js, index.wasm and index.data (the level data, the models
# and textures, and a font cut down to the characters the game can show), in the build folder.
set(WEB_FONT ${CMAKE_BINARY_DIR}/fonts/game.ttf)
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/Assets/*.cpp ${PROJECT_SOURCE_DIR}/Assets/*.h ${PROJECT_SOURCE_DIR}/Assets/*.json
     ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.html)
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Assets/Data/* ${PROJECT_SOURCE_DIR}/Assets/Models/*
     ${PROJECT_SOURCE_DIR}/Assets/Textures/*)
add_custom_command(
  OUTPUT ${WEB_FONT}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/subset-font ${PROJECT_SOURCE_DIR} ${WEB_FONT}
  DEPENDS ${WEB_TEXT_SOURCES} ${PROJECT_SOURCE_DIR}/tools/web/subset-font
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(web_font DEPENDS ${WEB_FONT})

add_executable(shellgame web/WebMain.cpp)
set_target_properties(shellgame PROPERTIES OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(shellgame web_font)
target_link_libraries(shellgame PRIVATE shellgame_app platform_desktop)
target_compile_options(shellgame PRIVATE ${SHELLGAME_WARNINGS})
target_link_options(shellgame PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sEXPORTED_FUNCTIONS=_main,_shellgame_probe -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Assets/Data@/Assets/Data"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Assets/Models@/Assets/Models"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Assets/Textures@/Assets/Textures"
  "SHELL:--preload-file ${WEB_FONT}@/fonts/game.ttf")
set_property(TARGET shellgame APPEND PROPERTY LINK_DEPENDS ${WEB_FONT} ${WEB_ASSET_FILES})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
