// korv's side of the material data: reading a material's lines from the
// parameter file, its one-mode data check and its input-data listing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/stash.h"
#include "platform/io.h"
#include "platform/printer.h"

namespace older {

// "READING THE DATA": the stash of `name` from the parameter file. A file
// that cannot be read is named in red and a key is awaited; a full stash
// is reported on the message row.
void read_korv_material(platform::Io& io, const std::string& parameter_file,
                        const std::string& name, material::Stash& stash);

// Where the data check's messages go besides the screen.
struct CheckReports {
  platform::Printer* printer = nullptr;  // the printed listing, when there is no listing file
  std::vector<std::string>* file_lines = nullptr;  // the listing file's lines, added to
};

// The data check: the framed "CHECK ON INPUT DATA" screen, a message for
// every parameter outside its expected range, then for a grain size above
// its working limit (as read, before it is limited: `grain_size_read` while
// the data set holds the limit it was cut to on loading), the working
// limits, and a message for every variable outside its range. Returns
// whether the data give cause for concern: a parameter out of range or a
// grain size cut to the limit. No key is awaited.
bool check_korv_data(platform::Io& io, material::MaterialDataSet& data, const std::string& name,
                     const CheckReports& reports,
                     const std::optional<double>& grain_size_read = std::nullopt);

// The input-data listing: the framed parameter and variable blocks and
// the time.
std::vector<std::string> korv_listing_lines(const material::MaterialDataSet& data,
                                            const std::string& name, const std::string& time_text);

}  // namespace older
