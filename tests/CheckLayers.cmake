# Fails when a source file includes a header of a folder above its own.
# Each folder lists the folders it may include besides itself; engine never
# reaches game/ or app/, and game/ never reaches app/.
# Run: cmake -DSOURCE_DIR=<project root> -P CheckLayers.cmake
set(allowed_engine/core "")
set(allowed_engine/graphics "engine/core")
set(allowed_engine/media "engine/core;engine/graphics")
set(allowed_engine/scene "engine/core;engine/graphics")
set(allowed_engine/gui "engine/core;engine/graphics")
set(allowed_engine/rooms "engine/core;engine/graphics;engine/gui;engine/media;engine/scene")
set(allowed_engine/objects "engine/core;engine/graphics;engine/gui;engine/media;engine/rooms;engine/scene")
set(engine_all "engine/core;engine/graphics;engine/media;engine/scene;engine/gui;engine/rooms;engine/objects")
# The board reads the player's settings and profile, so the two game folders
# know each other; neither knows the shell.
set(allowed_game/mosaic "${engine_all};game/screens")
set(allowed_game/screens "${engine_all};game/mosaic")
set(allowed_app "${engine_all};game/mosaic;game/screens")

set(folders engine/core engine/graphics engine/media engine/scene engine/gui
    engine/rooms engine/objects game/mosaic game/screens app)
set(violations 0)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
        "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    if(NOT sources)
        message(SEND_ERROR "no sources under ${folder}")
    endif()
    foreach(source IN LISTS sources)
        file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            # The target folder: app, or the first two parts of engine/... and game/...
            if(header MATCHES "^app/")
                set(target app)
            elseif(header MATCHES "^((engine|game)/[A-Za-z]+)/")
                set(target "${CMAKE_MATCH_1}")
            else()
                continue()
            endif()
            if(target STREQUAL folder)
                continue()
            endif()
            list(FIND allowed_${folder} "${target}" index)
            if(index EQUAL -1)
                message(SEND_ERROR "${source} includes \"${header}\": ${folder} may not include ${target}")
                math(EXPR violations "${violations} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) reach a higher layer")
endif()
message(STATUS "every include stays within its layer")
