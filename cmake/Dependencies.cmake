# Libraries found through pkg-config. Each module adds the packages it needs
# here and to scripts/packages/.
set(WRENMOOR_CORE_DEPS "")
macro(wrenmoor_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
  list(APPEND WRENMOOR_CORE_DEPS PkgConfig::${name})
endmacro()

wrenmoor_pkg(LIBZIP libzip)
wrenmoor_pkg(LIBDEFLATE libdeflate)
wrenmoor_pkg(GIO gio-2.0)
