// The decimal-number mode of the input box lets only a number's characters in.
#include <gtest/gtest.h>

#include "dialogs/CInputString.h"

namespace {

TEST(InputString, DecimalModeTakesDigitsMinusAndTheSeparator) {
  const std::pair<char16_t, bool> cases[] = {{u'0', true}, {u'9', true}, {u'-', true}, {u',', true},
                                             {u'.', false}, {u'e', false}, {u' ', false}, {u'+', false},
                                             {u'\b', true}};
  for (auto [character, accepted] : cases)
    EXPECT_EQ(CInputString::AcceptsDecimalCharacter(character, u','), accepted) << char(character);
}

}  // namespace
