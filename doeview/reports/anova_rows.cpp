/*
 * Builds the rows of the ANOVA table as lists of text pieces with their columns, leaving the
 * output to the caller. anovaItems first settles how the item numbers are divided: factors, then
 * pair interactions, then possibly one higher-order row. The row and name functions use that
 * division to tell what an item number means, so they must be given the AnovaItems that belongs to
 * the same results.
 */
#include "doeview/reports/anova_rows.h"

#include <algorithm>

#include "doeview/analysis/significance.h"
#include "doeview/reports/report_common.h"
#include "runtime/format.h"

namespace doeview {

namespace {

constexpr int lastItemSlot = itemSlots - 1;
constexpr int pairSlots = 15;  // pairCodes 1 .. 15
const std::string noFValues = "   -----   -----   ---";

std::size_t slot(int item) { return static_cast<std::size_t>(item); }

// The two factor digits of interaction p ("" when the code is shorter).
std::string pairDigit(const Doeview& st, int p, std::size_t which) {
  const std::string& code = st.results.pairCodes[static_cast<std::size_t>(p)];
  return which < code.size() ? code.substr(which, 1) : std::string();
}

// Numbers above the factors and up to the last paged item are pairs; a higher number is taken as
// the higher-order item.
bool isInteraction(const AnovaItems& items, int item) { return item > items.factors && item <= items.pagedItems(); }

std::string itemLabel(const Doeview& st, const AnovaItems& items, int item) {
  if (item <= items.factors) return rt::formatUsing("##  \\                  \\", {item, st.block.factorText(2, item)});
  if (isInteraction(items, item)) {
    // Pairs are counted from 1 after the factors: with 4 factors, item 6 is pair 2, and a code of
    // "13" there names factors 1 and 3.
    const int p = item - items.factors;
    return rt::formatUsing("##  ITEM !  X  ITEM !", {item, pairDigit(st, p, 0), pairDigit(st, p, 1)});
  }
  return rt::formatUsing("##  HIGHER ORDER INTERAC.", {item});
}

// SS, d.f. and MS at columns 29, 40 and 45.
void addSums(TableRow& row, float ss, float df, float ms) {
  row.push_back({29, formattedValue(ss)});
  row.push_back({40, rt::formatUsing("###", {df})});
  row.push_back({45, formattedValue(ms)});
}

}  // namespace

AnovaItems anovaItems(const Doeview& st) {
  AnovaItems items;
  const AnalysisResults& r = st.results;
  items.factors = std::min(reportFactorCount(st), lastItemSlot);
  if (st.block.designType == 2 && r.analysisReplications >= 2) {
    // Capped by the pair codes that exist and by the item slots the factors leave free, so neither
    // table is read past its end.
    items.pairs = std::clamp(r.pairCount, 0, std::min(pairSlots, lastItemSlot - items.factors));
    // Needs more than two factors, as two have only their one pair, and a free slot behind the
    // paged items.
    items.higherOrder = items.factors > 2 && items.pagedItems() < lastItemSlot;
    if (items.higherOrder) items.higherOrderItem = items.pagedItems() + 1;
  }
  return items;
}

TableRow itemRow(const Doeview& st, const AnovaItems& items, int item) {
  const AnalysisResults& r = st.results;
  const std::size_t i = slot(item);
  TableRow row{{3, itemLabel(st, items, item)}};
  addSums(row, r.itemSS[i], r.itemDF[i], r.itemMS[i]);
  // Without a usable error the stored F values are not read and dashes take their place. A pooled
  // item shows its sums but no F value, level or contribution, since it now counts as part of the
  // error.
  if (!fValuesComputable(r)) {
    row.push_back({55, noFValues});
  } else if (itemPooled(r, item)) {
    row.push_back({55, "POOLED"});
  } else {
    row.push_back({55, rt::formatUsing("#####.##", {r.itemF[i]})});
    row.push_back({66, significanceLabel(st, r.itemSignificance[i])});
    row.push_back({72, rt::formatUsing("###.##", {itemContribution(r, item)})});
  }
  return row;
}

TableRow errorRow(const Doeview& st) {
  const AnalysisResults& r = st.results;
  TableRow row{{3, std::string("    ERROR  ") + (r.pooledFlag == 1 ? "(POOLED)" : "")}};
  addSums(row, r.errorSS, r.errorDF, r.errorMS);
  // The dashes fill the contribution column under the same condition as in the item rows.
  row.push_back({72, fValuesComputable(r) ? rt::formatUsing("###.##", {errorContribution(r)}) : "  --- "});
  return row;
}

// The total has no mean square, F value or contribution, so the row ends after the degrees of
// freedom.
TableRow totalRow(const Doeview& st) {
  const AnalysisResults& r = st.results;
  return {{3, "    TOTAL"}, {29, formattedValue(r.totalSS)}, {40, rt::formatUsing("###", {r.totalDF})}};
}

// The same three-way choice as itemLabel, without the item number and the fixed-width field for
// the factor name.
std::string itemName(const Doeview& st, const AnovaItems& items, int item) {
  if (item <= items.factors) return st.block.factorText(2, item);
  if (isInteraction(items, item)) {
    const int p = item - items.factors;
    return "ITEM " + pairDigit(st, p, 0) + "  X  ITEM " + pairDigit(st, p, 1);
  }
  return "HIGHER ORDER INTERACTIONS";
}

}  // namespace doeview
