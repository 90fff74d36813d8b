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
# Writing tools, organization and characters: regular expressions, Unicode,
# spelling
wrenmoor_pkg(PCRE2 libpcre2-8)
wrenmoor_pkg(ICU_UC icu-uc)
wrenmoor_pkg(ICU_I18N icu-i18n)
wrenmoor_pkg(NUSPELL nuspell)
# Import (XML) and compile (pictures, PNG, font subsets)
wrenmoor_pkg(PUGIXML pugixml)
wrenmoor_pkg(CAIRO cairo)
wrenmoor_pkg(HARFBUZZ harfbuzz)
wrenmoor_pkg(HARFBUZZ_SUBSET harfbuzz-subset)
# Project entries and call messages
wrenmoor_pkg(SIMDJSON simdjson)
