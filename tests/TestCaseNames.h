#pragma once
// Names for the cases of parameterised tests, so that CTest and --gtest_filter show
// Table/UiLayout.AnchorsPivot.../StretchedOverTheParent: a name that says what the case is and stays the
// same from build to build, never a case number or a dump of the parameter's bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace rh::test {

// "top-right corner, inset" -> "TopRightCornerInset": every run of letters and digits, capitalised.
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

// A number inside a name: 9.5 -> "9_5", -2 -> "Minus2".
inline std::string CaseNumber(double value) {
    std::ostringstream text;
    text << value;
    std::string name;
    for (char c : text.str())
        name += c == '-' ? std::string("Minus") : c == '.' ? std::string("_") : std::string(1, c);
    return name;
}

// Names every case by one of its members: INSTANTIATE_TEST_SUITE_P(Table, UiLayout, Values(...),
// NamedBy<&LayoutCase::what>()).
template <auto Member> struct NamedBy {
    template <class Param> std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(info.param.*Member);
    }
};

} // namespace rh::test
