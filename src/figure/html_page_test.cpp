#include "figure/html_page.h"

#include <gtest/gtest.h>

#include "map/shipped_data.h"

namespace figure {
namespace {

TEST(HtmlPage, Base64AsTheStandardWritesIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\x80", 3), "/wCA"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(base64(bytes), text) << bytes;
}

TEST(HtmlPage, MarksPackedFourToAByteTheFirstHighest) {
  EXPECT_EQ(packed_marks("0120"), "\x18");
  EXPECT_EQ(packed_marks("21"), "\x90");
  EXPECT_EQ(packed_marks("11112"), std::string("\x55\x80", 2));
}

// A material's name can hold anything the data file does: it ends neither
// the page's title nor the script element that holds the numbers.
TEST(HtmlPage, TextsOfTheDataSetAreEscaped) {
  const material::MaterialDataSet data = map::testing::shipped("COPPER");
  map::MapFigure figure;
  figure.material = "A</script><b>&";
  map::MapReadout readout;
  readout.modulus_gpa = {40, 41};
  const std::string page = html_page(figure, "<svg/>", readout, data, "korvel 1.0");
  EXPECT_NE(page.find("<title>A&lt;/script&gt;&lt;b&gt;&amp;: stress/temperature map</title>"), std::string::npos);
  EXPECT_NE(page.find("\"material\":\"A<\\/script><b>&\""), std::string::npos);
  EXPECT_EQ(page.find("A</script>"), std::string::npos);
}

}  // namespace
}  // namespace figure
