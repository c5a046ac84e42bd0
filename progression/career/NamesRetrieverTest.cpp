// Price tags: plain below 10000, else in thousands, millions, billions or trillions with at most two
// decimals.
#include "progression/career/NamesRetriever.h"

#include <gtest/gtest.h>

namespace {

TEST(NamesRetriever, ShortensNumbersOfPriceTags) {
  struct Case {
    long long number;
    const char* shown;
  } cases[] = {
      {0, "0"},           {-20000, "-20000"},   {9999, "9999"},        {10000, "10K"},
      {12500, "12.5K"},   {12340, "12.34K"},    {999990, "999.99K"},   {1000000, "1M"},
      {2000000, "2M"},    {1250000000, "1.25B"}, {3000000000000, "3T"}, {5000000000000000, "5000T"},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesRetriever::ShortenNumber(c.number), c.shown) << c.number;
}

}  // namespace
