// The rows of the ANOVA table as texts at their columns, shared by the
// screen and the printed report (which use the same columns).
#pragma once

#include <string>
#include <vector>

#include "doeview/state.h"

namespace doeview {

struct PlacedText {
  int column = 1;
  std::string text;
};
using TableRow = std::vector<PlacedText>;

// Which items the table lists: factors 1 .. factors, then (for the
// interaction design with replications) the interactions and, with more
// than two factors, the higher-order row.
struct AnovaItems {
  int factors = 0;
  int pairs = 0;
  bool higherOrder = false;
  int higherOrderItem = 0;
  // Factors and interactions: the items that fill pages.
  int pagedItems() const { return factors + pairs; }
};

AnovaItems anovaItems(const Doeview& st);

// Item i of the factors and interactions, the higher-order row, the error
// row and the total row. Significance labels are those of st.
TableRow itemRow(const Doeview& st, const AnovaItems& items, int item);
TableRow errorRow(const Doeview& st);
TableRow totalRow(const Doeview& st);

// The name of item i on the pooling screen: the factor name, "ITEM i  X  ITEM
// j" for an interaction, or "HIGHER ORDER INTERACTIONS".
std::string itemName(const Doeview& st, const AnovaItems& items, int item);

}  // namespace doeview
