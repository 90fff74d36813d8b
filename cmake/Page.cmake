# Builds the web page (ui/) with Vite into build/page and tells the programs
# which files to embed. Without ui/node_modules the configuration stops: the
# programs are never built with the minimal page by accident.
set(WRENMOOR_UI_DIR ${CMAKE_SOURCE_DIR}/ui)

# OFF embeds the shell's minimal page instead (checks of the shell itself).
option(WRENMOOR_PAGE "Build and embed the web page from ui/" ON)
if(NOT WRENMOOR_PAGE)
  message(STATUS "Page: WRENMOOR_PAGE is OFF, the programs embed the minimal page")
  return()
endif()

find_program(WRENMOOR_NPM npm)
if(NOT WRENMOOR_NPM)
  message(FATAL_ERROR "Page: npm is missing. Run scripts/setup, or configure with "
                      "-DWRENMOOR_PAGE=OFF to embed the minimal page.")
endif()
if(NOT EXISTS ${WRENMOOR_UI_DIR}/node_modules)
  message(FATAL_ERROR "Page: the page's npm packages (ui/node_modules) are missing. Run scripts/setup "
                      "or scripts/build, which install them, or configure with -DWRENMOOR_PAGE=OFF to embed the "
                      "minimal page.")
endif()

set(WRENMOOR_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(WRENMOOR_PAGE_DEPENDS
  ${WRENMOOR_PAGE_DIR}/index.html
  ${WRENMOOR_PAGE_DIR}/assets/index.js
  ${WRENMOOR_PAGE_DIR}/assets/index.css)

file(GLOB_RECURSE WRENMOOR_PAGE_SOURCES CONFIGURE_DEPENDS
  ${WRENMOOR_UI_DIR}/src/*)
list(FILTER WRENMOOR_PAGE_SOURCES EXCLUDE REGEX "\\.test\\.tsx?$")

add_custom_command(
  OUTPUT ${WRENMOOR_PAGE_DEPENDS}
  COMMAND ${CMAKE_COMMAND} -E env WRENMOOR_PAGE_OUT=${WRENMOOR_PAGE_DIR}
          ${WRENMOOR_NPM} run --silent build -- --logLevel warn
  WORKING_DIRECTORY ${WRENMOOR_UI_DIR}
  DEPENDS ${WRENMOOR_PAGE_SOURCES}
          ${WRENMOOR_UI_DIR}/index.html
          ${WRENMOOR_UI_DIR}/package.json
          ${WRENMOOR_UI_DIR}/package-lock.json
          ${WRENMOOR_UI_DIR}/vite.config.ts
          ${CMAKE_SOURCE_DIR}/data/designs.json
          ${CMAKE_SOURCE_DIR}/data/marks.json
          ${CMAKE_SOURCE_DIR}/data/quote-styles.css
  COMMENT "Building the page with Vite"
  VERBATIM)

# Named apart from the shell's wrenmoor_page library, which embeds these files.
add_custom_target(wrenmoor_ui ALL DEPENDS ${WRENMOOR_PAGE_DEPENDS})
