// libchafa, which turns the graphics screen into a terminal picture. It is
// opened when the first picture is drawn rather than linked: most runs show
// no picture (a fast run, a redirected run, the other programs of the
// suite), and loading it with glib at start-up would cost each of them
// more time than the rest of their start-up.
#pragma once

#include <chafa.h>

#include <string>

namespace platform {

// The functions of the library that the terminal picture calls.
struct ChafaLibrary {
  void* handle = nullptr;  // null when the library could not be opened
  std::string error;       // then: why not
  decltype(&chafa_calc_canvas_geometry) calc_canvas_geometry = nullptr;
  decltype(&chafa_canvas_config_new) canvas_config_new = nullptr;
  decltype(&chafa_canvas_config_set_bg_color) canvas_config_set_bg_color = nullptr;
  decltype(&chafa_canvas_config_set_canvas_mode) canvas_config_set_canvas_mode = nullptr;
  decltype(&chafa_canvas_config_set_cell_geometry) canvas_config_set_cell_geometry = nullptr;
  decltype(&chafa_canvas_config_set_fg_color) canvas_config_set_fg_color = nullptr;
  decltype(&chafa_canvas_config_set_geometry) canvas_config_set_geometry = nullptr;
  decltype(&chafa_canvas_config_set_pixel_mode) canvas_config_set_pixel_mode = nullptr;
  decltype(&chafa_canvas_config_set_preprocessing_enabled) canvas_config_set_preprocessing_enabled = nullptr;
  decltype(&chafa_canvas_config_set_symbol_map) canvas_config_set_symbol_map = nullptr;
  decltype(&chafa_canvas_config_unref) canvas_config_unref = nullptr;
  decltype(&chafa_canvas_draw_all_pixels) canvas_draw_all_pixels = nullptr;
  decltype(&chafa_canvas_new) canvas_new = nullptr;
  decltype(&chafa_canvas_print) canvas_print = nullptr;
  decltype(&chafa_canvas_unref) canvas_unref = nullptr;
  decltype(&chafa_symbol_map_add_by_tags) symbol_map_add_by_tags = nullptr;
  decltype(&chafa_symbol_map_new) symbol_map_new = nullptr;
  decltype(&chafa_symbol_map_unref) symbol_map_unref = nullptr;
  decltype(&chafa_term_db_detect) term_db_detect = nullptr;
  decltype(&chafa_term_db_get_default) term_db_get_default = nullptr;
  decltype(&chafa_term_info_have_seq) term_info_have_seq = nullptr;
  decltype(&chafa_term_info_unref) term_info_unref = nullptr;
  decltype(&g_string_free) string_free = nullptr;  // glib's, reached through libchafa

  bool loaded() const { return handle != nullptr; }
};

// The library of that file name (as dlopen takes it) with every function
// above; when it cannot be opened or lacks one of them, no handle and the
// reason in `error`.
ChafaLibrary open_chafa_library(const char* file_name);

// The library of the installed package (libchafa.so.0), opened on the first
// call and kept for the rest of the run.
const ChafaLibrary& chafa_library();

}  // namespace platform
