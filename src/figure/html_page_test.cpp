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
// the page's title nor the script element that holds the numbers, opens no
// comment there that would hold the page's own script back, and bytes that
// are no UTF-8 stand as U+FFFD.
TEST(HtmlPage, TextsOfTheDataSetAreEscaped) {
  const material::MaterialDataSet data = map::testing::shipped("COPPER");
  const struct {
    const char* what;
    std::string material, title, json;
  } cases[] = {
      {"an end tag", "A</script><b>&", "<title>A&lt;/script&gt;&lt;b&gt;&amp;: ",
       "\"material\":\"A\\u003c/script>\\u003cb>&\""},
      {"a comment and a start tag", "<!--<SCRIPT>", "<title>&lt;!--&lt;SCRIPT&gt;: ",
       "\"material\":\"\\u003c!--\\u003cSCRIPT>\""},
      {"Latin-1 and a control", "caf\xE9\x01", "<title>caf\uFFFD\uFFFD: ", "\"material\":\"caf\uFFFD\uFFFD\""},
  };
  for (const auto& c : cases) {
    map::MapFigure figure;
    figure.material = c.material;
    map::MapReadout readout;
    readout.modulus_gpa = {40, 41};
    const std::string page = html_page(figure, "<svg/>", readout, data, "korvel 1.0");
    EXPECT_NE(page.find(c.title), std::string::npos) << c.what;
    EXPECT_NE(page.find(c.json), std::string::npos) << c.what;
    // The numbers' element holds no "<" but its own end tag's.
    const size_t from = page.find("id=\"map-numbers\">");
    ASSERT_NE(from, std::string::npos);
    const size_t to = page.find("</script>", from);
    EXPECT_EQ(page.substr(from, to - from).find('<'), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace figure
