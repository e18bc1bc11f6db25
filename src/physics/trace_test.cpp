/*
 * Checks the diagnostic lines byte for byte: the copper sample's constants at T/Tm 0.5 and 0, and
 * mechanism names written back to back. Each test writes through a real TextWriter into a
 * temporary file, reads the file back whole and deletes it.
 */
#include "physics/trace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "physics/test_materials.h"

namespace physics {
namespace {

// Runs `write` against a fresh diagnostic file and returns what it holds.
template <typename Write>
std::string traced(Write write) {
  // One file per test process: CTest runs the tests of this file side by side.
  std::string name =
      ::testing::TempDir() + "physics_trace_test_" + std::to_string(getpid()) + ".txt";
  {
    // The writer lives in its own block and is closed before the read, so all its text is in the
    // file when it is read back.
    platform::TextWriter out;
    EXPECT_TRUE(out.create(name));
    write(out);
    out.close();
  }
  // Binary mode reads the bytes without any line-end translation, so the expected text can spell
  // each line end as \n.
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(name.c_str());
  return text.str();
}

TEST(Trace, CopperMapAndColumnConstants) {
  MapConstants map = prepare_material(samples::copper());
  std::string text = traced([&](platform::TextWriter& out) {
    write_map_constants(out, map);
    write_temperature_constants(out, prepare_temperature(map, 0.5));
    // At T/Tm 0, every factor and coefficient prints alike, as 1.3E-0076.
    write_temperature_constants(out, prepare_temperature(map, 0));  // all placeholders: Efix
  });
  EXPECT_EQ(text,
            " Normalised Ref.Stress :  2.0E-0003\n"
            " Inverted (Hale & Orme) : 506.867\n"
            " Exponential fix number is:   174.7331\n"
            "\n"
            " Normalised Temperature    0.5000\n"
            " diffusion2= 9.9E-0005 diffusion1= 2.6E-0008\n"
            " diffusion4= 1.0E+0000 diffusion3= 3.1E-0005\n"
            " dorn      = 1.0E-0006 dornLT1   = 3.1E-0005  dornLT2   = 1.9E-0002\n"
            "\n"
            " Normalised Temperature    0.0000\n"
            " diffusion2= 1.3E-0076 diffusion1= 1.3E-0076\n"
            " diffusion4= 1.3E-0076 diffusion3= 1.3E-0076\n"
            " dorn      = 1.3E-0076 dornLT1   = 1.3E-0076  dornLT2   = 1.3E-0076\n");
}

TEST(Trace, MechanismNamesHaveNoLineEnd) {
  std::string text = traced([](platform::TextWriter& out) {
    write_mechanism_name(out, mech_obstacle_glide);
    write_mechanism_name(out, mech_elastic);
    // slot_glide gets the +error+ name; each name fills eight characters, and none has a separator
    // or line end, so the three names join into one string.
    write_mechanism_name(out, slot_glide);
  });
  EXPECT_EQ(text, "o_glide NULL    +error+ ");
}

}  // namespace
}  // namespace physics
