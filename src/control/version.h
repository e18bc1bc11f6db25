// The program's name, version and build texts, as banners and headers show them.
#pragma once

namespace control {

inline constexpr const char* kProgramName = "KORVEL";
inline constexpr const char* kVersion = "0.89";
inline constexpr const char* kBuildDate = "05 Dec 1991";
// The notice of the banner's second line and of the diagnostic file.
inline constexpr const char* kNotice =
    "Deformation-mechanism maps. GNU GPL v2, NO WARRANTY.";

// Which of the two builds this is. The diagnostic build writes a trace of
// every map into "debug.txt"; the release build writes none.
struct BuildConfig {
  bool diagnostic = false;
  const char* compile_options = "";
};

inline constexpr BuildConfig kReleaseBuild{false, ""};
inline constexpr BuildConfig kDiagnosticBuild{true, "+Debug+Contour+CntrFix"};

}  // namespace control
