/*
 * Shows and edits a material's input parameters on two screen pages: page 0 holds the class line
 * and parameters 1 to 16, and page 1 holds 17 up to the last index. parameter_page and
 * parameter_row map an index to its page and screen row. show_parameter_page draws one page.
 * edit_parameters runs the key loop: it turns pages, hands each Y to the line editor, and on
 * leaving asks to save if any line was edited. The line editor redraws the other page first when
 * the chosen line lives there, so the value is typed on its own row.
 */
#include "editing/parameter_pages.h"

#include "editing/class_chooser.h"
#include "editing/data_lines.h"
#include "editing/prompts.h"
#include "editing/rescale.h"
#include "material/ranges.h"
#include "material/screen.h"
#include "material/tables.h"

namespace editing {
namespace {

// Highest index on page 0; both parameter_page and parameter_row split on it.
constexpr int kLastOfFirstPage = 16;

// Asks for a line number, shows its page and edits the line: the class
// chooser for line 0, a value (0 for the default) for the others.
void edit_parameter_line(EditContext& context, material::MaterialDataSet& data, int& page) {
  platform::Console& console = context.io.console;
  material::show_message(console, platform::white,
                         "              LINE  NUMBER  FOR  EDITING  ....");
  // Out-of-range numbers are refused by read_line_number, and control-C in the field ends the
  // program.
  const int index = read_line_number(context.io, 0, material::kParameterCount - 1);
  // page is a reference, so edit_parameters' loop keeps knowing which page is on screen and its
  // paging keys stay correct after the turn.
  if (parameter_page(index) != page) {
    page = parameter_page(index);
    show_parameter_page(context, data, page);
  }
  if (index == material::p_imc) {
    choose_class(context.io, data);
    return;
  }

  const double value = edit_line_value(
      context.io, parameter_row(index), index, material::parameter_info(index),
      data.parameters[index], [&] { return material::parameter_range(data, index).default_value; });
  // Runs before the store, so data still holds the line's old value beside the new one; in the
  // test an exponent going from 5 to 4 turns a reference stress of 100 into 100^(5/4), about
  // 316.23.
  rescale_reference_stress(console, data, index, value, parameter_row(material::p_srs_plc));
  data.parameters[index] = value;
}

}  // namespace

// Example: 16 gives page 0 and 17 gives page 1.
int parameter_page(int index) { return index <= kLastOfFirstPage ? 0 : 1; }

int parameter_row(int index) { return index <= kLastOfFirstPage ? index + 5 : index - 12; }

void show_parameter_page(EditContext& context, const material::MaterialDataSet& data, int page) {
  platform::Console& console = context.io.console;
  open_screen(context, "      INPUT PARAMETERS FOR   " + context.material_name + "   " +
                           date_text(context));
  // The marker names the key that turns to the other page.
  console.gotoxy(48, 23);
  console.text_background(platform::blue);
  console.write(page == 0 ? "PgDn for more" : "PgUp for more");
  console.text_background(platform::black);
  // Page 1's range; page 0 replaces it below.
  int first = kLastOfFirstPage + 1;
  int last = material::kParameterCount - 1;
  if (page == 0) {
    // The class line is written by hand because it shows a class name rather than a numeric value.
    console.gotoxy(1, 5);
    console.write("    0   Isomechanical Class:");
    console.gotoxy(43, 5);
    console.write(material::class_name(data.isomechanical_class));
    first = 1;
    last = kLastOfFirstPage;
  }
  for (int index = first; index <= last; ++index)
    write_data_line(console, parameter_row(index), index, material::parameter_info(index),
                    data.parameters[index], platform::yellow, platform::yellow);
}

void edit_parameters(EditContext& context, material::MaterialDataSet& data) {
  int page = 0;
  bool changed = false;
  show_parameter_page(context, data, page);
  for (;;) {
    const char key = ask_edit(context);
    // ask_edit returns these letters for the scan codes of Up, PgUp and Left (H, I, K) and of
    // Right, Down and PgDn (M, P, Q); a key pointing away from the other page does nothing.
    if (page == 1 && is_one_of(key, "HIK")) {
      page = 0;
      show_parameter_page(context, data, page);
    } else if (page == 0 && is_one_of(key, "MPQ")) {
      page = 1;
      show_parameter_page(context, data, page);
    }
    if (is_yes(key)) {
      edit_parameter_line(context, data, page);
      changed = true;
    }
    if (is_no(key)) break;
  }
  // ask_save itself answers N for a data set without a storable name.
  if (changed && is_yes(ask_save(context)))
    material::save_parameters(context.io.console, context.files.parameters, data,
                              context.material_name);
  // Background and cursor are reset whether or not anything was saved.
  context.io.console.text_background(platform::black);
  context.io.console.gotoxy(1, 2);
}

}  // namespace editing
