/*
 * Loads libchafa at run time with dlopen and fills a table of function pointers from its symbols,
 * so callers reach the library only through ChafaLibrary. Loading is all or nothing: either every
 * pointer is resolved and the handle is kept, or the handle is closed and `error` says why.
 * chafa_library keeps one such table for the whole run.
 */
#include "platform/chafa_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

// Each function pointer of the table and the symbol it is resolved from.
template <typename Function>
bool resolve(ChafaLibrary& library, Function& function, const char* symbol) {
  // dlsym returns void*, so the result is cast to the pointer's own type; a null result records
  // which symbol was missing.
  function = reinterpret_cast<Function>(dlsym(library.handle, symbol));
  if (!function) library.error = std::string("no ") + symbol + " in the picture library";
  return function != nullptr;
}

}  // namespace

ChafaLibrary open_chafa_library(const char* file_name) {
  ChafaLibrary library;
  // RTLD_NOW resolves the library's own references at load time, so a broken install fails here
  // rather than at a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
  library.handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (!library.handle) {
    const char* why = dlerror();
    // dlerror may return null; then a message built from the file name is used instead.
    library.error = why ? why : std::string("cannot open ") + file_name;
    return library;
  }
  ChafaLibrary& l = library;
  // The && chain stops at the first missing symbol: the pointers after it stay null, and `error`
  // names that one symbol.
  const bool complete =
      resolve(l, l.calc_canvas_geometry, "chafa_calc_canvas_geometry") &&
      resolve(l, l.canvas_config_new, "chafa_canvas_config_new") &&
      resolve(l, l.canvas_config_set_bg_color, "chafa_canvas_config_set_bg_color") &&
      resolve(l, l.canvas_config_set_canvas_mode, "chafa_canvas_config_set_canvas_mode") &&
      resolve(l, l.canvas_config_set_cell_geometry, "chafa_canvas_config_set_cell_geometry") &&
      resolve(l, l.canvas_config_set_fg_color, "chafa_canvas_config_set_fg_color") &&
      resolve(l, l.canvas_config_set_geometry, "chafa_canvas_config_set_geometry") &&
      resolve(l, l.canvas_config_set_pixel_mode, "chafa_canvas_config_set_pixel_mode") &&
      resolve(l, l.canvas_config_set_preprocessing_enabled, "chafa_canvas_config_set_preprocessing_enabled") &&
      resolve(l, l.canvas_config_set_symbol_map, "chafa_canvas_config_set_symbol_map") &&
      resolve(l, l.canvas_config_unref, "chafa_canvas_config_unref") &&
      resolve(l, l.canvas_draw_all_pixels, "chafa_canvas_draw_all_pixels") &&
      resolve(l, l.canvas_new, "chafa_canvas_new") &&
      resolve(l, l.canvas_print, "chafa_canvas_print") &&
      resolve(l, l.canvas_unref, "chafa_canvas_unref") &&
      resolve(l, l.symbol_map_add_by_tags, "chafa_symbol_map_add_by_tags") &&
      resolve(l, l.symbol_map_new, "chafa_symbol_map_new") &&
      resolve(l, l.symbol_map_unref, "chafa_symbol_map_unref") &&
      resolve(l, l.term_db_detect, "chafa_term_db_detect") &&
      resolve(l, l.term_db_get_default, "chafa_term_db_get_default") &&
      resolve(l, l.term_info_have_seq, "chafa_term_info_have_seq") &&
      resolve(l, l.term_info_unref, "chafa_term_info_unref") &&
      resolve(l, l.string_free, "g_string_free");
  if (!complete) {
    // loaded() goes by the handle alone, so clearing the handle marks the whole table unusable,
    // even the pointers that were resolved before the failure.
    dlclose(library.handle);
    library.handle = nullptr;
  }
  return library;
}

const ChafaLibrary& chafa_library() {
  // A function-local static is initialised once, on the first call, and since C++11 that is done
  // thread-safely; a failed open is kept as well, so it is not retried.
  static const ChafaLibrary library = open_chafa_library("libchafa.so.0");
  return library;
}

}  // namespace platform
