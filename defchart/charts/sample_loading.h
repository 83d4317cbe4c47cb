// Gathering the samples of a chart from the study file and the
// category-amount file of the current part and study.
#pragma once

#include <string>

#include "defchart/charts/chart_data.h"
#include "defchart/state.h"

namespace defchart {

// The date, size, number defective and record number of every sample of
// records first to last whose delete mark is "N", as positions 1 to n (at
// most 100).
void loadSampleSeries(Defchart& st, SampleSeries& series, long first, long last);
// All samples of records 1 to last (at most 400) in groups of four samples
// that count: size(g) the sum of the group's sizes; date(1) the first and
// date(2) the last sample that counts; n = (last - 1) \ 4 + 1.
void loadGroupedSeries(Defchart& st, SampleSeries& series, long last);
// count(k) := the amount of category c of the k-th sample that counts among
// records first to last.
void applyCategoryBasis(Defchart& st, SampleSeries& series, long first, long last, int c);
// count(k) := the sum of the block's categories' amounts (a category listed
// twice adds twice; an empty block gives 0). Returns the block text: each
// category number in number-to-text form (" 1 2 5").
std::string applyBlockBasis(Defchart& st, SampleSeries& series, long first, long last, const BlockList& block);
// Adds the amounts of categories 1 to `categories` of every sample that
// counts among records first to last into the table: at the sample's
// position (range) or at its group of four (grouped).
void gatherCategoryAmounts(Defchart& st, CategoryAmountTable& amounts, long first, long last, bool grouped,
                           int categories);

}  // namespace defchart
