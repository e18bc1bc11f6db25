// The page's template and script, kept in the source tree as
// page_template.html and page_script.js and built into the program.
#pragma once

namespace figure {

extern const char kPageTemplate[];
extern const char kPageScript[];

}  // namespace figure
