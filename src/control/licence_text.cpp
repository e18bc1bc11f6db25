/*
 * Holds three quoted licence passages as static arrays of lines, one per screen section. Each
 * accessor returns a span over its array, so the lines stay valid for the whole run and are never
 * copied or changed.
 */
#include "control/licence_text.h"

namespace control {
namespace {

// Every line starts with two blanks, and the paragraph is in upper case as quoted. Adding or
// removing a line changes the span's length and so what the warranty screen shows.
const char* const kWarrantyLines[] = {
    "  11. BECAUSE THE PROGRAM IS LICENSED FREE OF CHARGE,",
    "  THERE IS NO WARRANTY FOR THE PROGRAM, TO THE EXTENT",
    "  PERMITTED BY APPLICABLE LAW.  EXCEPT WHEN OTHERWISE",
    "  STATED IN WRITING THE COPYRIGHT HOLDERS AND/OR OTHER",
    "  PARTIES PROVIDE THE PROGRAM \"AS IS\" WITHOUT WARRANTY OF",
    "  ANY KIND, EITHER EXPRESSED OR IMPLIED, INCLUDING, BUT",
    "  NOT LIMITED TO, THE IMPLIED WARRANTIES OF",
    "  MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE.",
    "  THE ENTIRE RISK AS TO THE QUALITY AND PERFORMANCE OF THE",
    "  PROGRAM IS WITH YOU.  SHOULD THE PROGRAM PROVE",
    "  DEFECTIVE, YOU ASSUME THE COST OF ALL NECESSARY",
    "  SERVICING, REPAIR OR CORRECTION.",
};

// Empty strings are blank lines between the numbered paragraph and its lettered items. They count
// in the span's size.
const char* const kCopyingLines[] = {
    "  3. You may copy and distribute the Program (or a work",
    "based on it, under Section 2) in object code or executable",
    "form under the terms of Sections 1 and 2 above provided that",
    "you also do one of the following:",
    "",
    "  a) Accompany it with the complete corresponding",
    "     machine-readable source code, which must be distributed",
    "     under the terms of Sections 1 and 2 above on a medium",
    "     customarily used for software interchange; or,",
    "",
    "  b) Accompany it with a written offer, valid for at least",
    "     three years, to give any third party, for a charge no",
    "     more than your cost of physically performing source",
    "     distribution, a complete machine-readable copy of the",
    "     corresponding source code, to be distributed under the",
    "     terms of Sections 1 and 2 above on a medium customarily",
    "     used for software interchange; or,",
};

// Kept apart from kCopyingLines, so the copying screen gets item c) as a span of its own.
const char* const kCopyingContinuedLines[] = {
    "  c) Accompany it with the information you received as to",
    "     the offer to distribute corresponding source code.",
    "     (This alternative is allowed only for noncommercial",
    "     distribution and only if you received the program in",
    "     object code or executable form with such an offer, in",
    "     accord with Subsection b above.)",
};

}  // namespace

// The array converts to a span of its own extent; no length is written by hand.
std::span<const char* const> warranty_lines() { return kWarrantyLines; }
std::span<const char* const> copying_lines() { return kCopyingLines; }
std::span<const char* const> copying_continued_lines() { return kCopyingContinuedLines; }

}  // namespace control
